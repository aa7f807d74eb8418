// The roster screen's regions, shared by everything that writes on it: the
// list window on screen rows 3 to 23, its message line and page indicator.
#pragma once

constexpr int kListWindowTop = 3;
constexpr int kListWindowBottom = 23;
// Window rows and columns inside the list window.
constexpr int kMessageLine = 21;
constexpr int kPageIndicatorColumn = 70;
