// A global operator new that fails on request, for tests of running out of memory. Linked only
// into the program that tests that, since it replaces the operator for the whole program: the
// replacement lives in its own file so that its free() is never inlined next to a caller's new.
#pragma once

#include <cstdint>

namespace vavodor::test {

// Runs body with allocation number index (from 0) of those it makes failing: operator new
// throws std::bad_alloc, the nothrow forms return null. False when body made no more than
// index allocations, so that none failed.
template <typename Body>
bool WithFailingAllocation(int64_t index, Body body);

// The counters behind it.
void ArmAllocationFailure(int64_t index);
// Disarms it; returns how many allocations were made while armed.
int64_t DisarmAllocationFailure();

template <typename Body>
bool WithFailingAllocation(int64_t index, Body body) {
  ArmAllocationFailure(index);
  body();
  return DisarmAllocationFailure() > index;
}

}  // namespace vavodor::test
