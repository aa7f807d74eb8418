// Helpers of the storage tests: files with holes, patches as byte ranges,
// and (support/child_process.h) a piece of a test run in a child process
// (for crashes, other users, memory and mount namespaces).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "storage/save_engine.h"
#include "support/child_process.h"

// Bytes at an offset: what a test writes, patches or expects.
using Piece = std::pair<std::uint64_t, std::string>;

// The bytes of s as a range at offset (s must outlive the range).
ByteRange rangeOf(std::uint64_t offset, const std::string& s);
std::vector<ByteRange> rangesOf(const std::vector<Piece>& pieces);

// A file of size bytes that holds only pieces: the rest is holes.
void writeSparseFile(const std::string& path, std::uint64_t size, const std::vector<Piece>& pieces);
std::string readRange(const std::string& path, std::uint64_t offset, std::size_t count);
// Whether the file holds exactly wanted; a failure says where they part
// rather than printing both.
testing::AssertionResult holds(const std::string& path, const std::string& wanted);
// Bytes the file system has allocated for the file.
std::uint64_t allocatedBytes(const std::string& path);
