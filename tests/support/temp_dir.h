// A fresh temporary directory that a test works in; removed afterwards.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();   // creates it and makes it the current directory
  ~TempDir();  // goes back and removes it with everything inside
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
