// The loop every program runs its screens in: each screen returns the next one, a jump out of
// a deep call throws GoTo, and a failed operation reaches the program's error trap with the
// location it failed at.
#pragma once

#include "host/files/dos_error.h"

namespace kit {

// A failed operation on its way to the trap: the DOS code and the operation that failed.
template <class Location>
struct Failure {
  int code;
  Location location;
};

// Runs an operation and hands a DosError it throws on as a Failure at that location.
template <class Location, class Operation>
auto AtLocation(Location location, Operation&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const host::DosError& error) {
    throw Failure<Location>{error.code, location};
  }
}

// Shows screens from `first` until one returns `end`. A DosError that no call site placed is
// handed to the trap at `unknown`.
template <class State, class Screen, class GoTo, class Location, class Show, class Trap>
void RunScreens(State& state, Screen first, Screen end, Location unknown, Show show, Trap trap) {
  Screen next = first;
  while (next != end) {
    try {
      next = show(state, next);
    } catch (const GoTo& jump) {
      next = jump.next;
    } catch (const Failure<Location>& failure) {
      next = trap(state, failure.code, failure.location);
    } catch (const host::DosError& error) {
      next = trap(state, error.code, unknown);
    }
  }
}

}  // namespace kit
