// The roster's fixed screen texts in Shift-JIS, in the language in force;
// both languages are converted once, on first use.
#pragma once

#include <string>

struct RosterTexts {
  std::string header;  // screen row 1, 75 bytes
  std::string rule;    // screen row 2, 76 bytes
  std::string help;    // screen row 24, 74 bytes
  // English only: after the help, the help screen's key; ends before column 80.
  std::string helpKey;

  // Entry columns.
  std::string male;
  std::string female;
  std::string noParent;  // " 無": a blank and 無, the width of a record number
  std::string noFormation;
  std::string formationAbbrevTable;  // 26 bytes: two per formation bit 0 to 12

  // Copy and delete on the message line.
  std::string copyQuestion;    // 43 bytes
  std::string deleteQuestion;  // 41 bytes
  std::string questionBlank;   // 43 spaces
  std::string copied;
  std::string notCopied;
  std::string deleted;
  std::string notDeleted;
  std::string noCopyTarget;
  std::string nothingToCopy;  // every record chosen was empty
  // "コピー先が一杯です。" N "件コピーできません": at most 43 bytes, so that the
  // next question and its blanking cover it.
  std::string targetFullBefore;
  std::string targetFullAfter;

  std::string dataChanged;  // 26 bytes, before the offer to save

  // The terminal title and the status row: UTF-8, as the terminal shows
  // them beside the grid.
  std::string sideLabel;    // before the side's number
  std::string slotLabel;    // before the save slot's number
  std::string entryLabel;   // before "record/entries in use"
  std::string unsavedNote;  // the status row's word for "*"

  // Undo and redo: "元に戻しました（" label " #" record "）", and the same with
  // "やり直しました（"; each at most 69 bytes with the longest label.
  std::string undone;
  std::string redone;
  std::string changeNumber;  // " #"
  std::string changeEnd;     // "）"
  std::string nothingToUndo;
  std::string nothingToRedo;
  std::string copyLabel;
  std::string deleteLabel;
  std::string restoreLabel;

  // The recovery file at start-up; the reasons to leave one alone follow
  // its name, or recoveryFile where the name is too long.
  std::string recoveryQuestion;  // 57 bytes
  std::string recoveryRestored;
  std::string recoveryDiscarded;
  std::string recoveryFile;
  std::string recoveryDamaged;
  std::string recoveryUnreadable;
  std::string recoveryOtherFiles;
  std::string recoveryFilesChanged;
  // Several left alone: the count between these; and the same after the
  // restored or discarded line, when one was offered and others left.
  std::string recoveriesLeftAlone;     // "復元ファイル"
  std::string recoveriesLeftAloneEnd;  // "個は今のファイル用ではありません。..."
  std::string othersLeftAlone;         // "（ほかの復元ファイル"
  std::string othersLeftAloneEnd;      // "個は残します）"
};

const RosterTexts& rosterTexts();
