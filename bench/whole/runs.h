// The whole-process benchmarks, one function per group of figures; each prints its rows and
// returns whether every figure met its target.
#pragma once

#include <map>
#include <string>

#include "whole/scratch.h"

namespace bench {

// The peak resident memory of each program, by name, over every run that noted it.
struct Peaks {
  // Notes the peak of the program that runs as `pid` now (a chain keeps the process).
  void Note(pid_t pid);
  std::map<std::string, long> kb;
};

bool StartUp(Scratch& scratch);
bool Idle(Scratch& scratch, Peaks& peaks);
bool ReaderBytes(Scratch& scratch, Peaks& peaks);
bool ReaderBytesByTerminal(Scratch& scratch);
bool ScanInTerminal(Scratch& scratch);
bool BigMessage(Scratch& scratch, Peaks& peaks);
bool ScanMemory(Scratch& scratch);
bool GrowingWindow(Scratch& scratch);
bool Memory(const Peaks& peaks);

}  // namespace bench
