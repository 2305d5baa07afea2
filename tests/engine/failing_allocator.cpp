/*
 * Replaces the global operator new and delete with malloc and free, so a test can arm a countdown
 * that fails one chosen allocation. Array forms forward to the single ones, so each request counts
 * once.
 */
#include "failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; negative while no failure is armed.
int64_t allocationsBeforeFailure = -1;
// Allocations made while a failure was armed.
int64_t allocationsCounted = 0;

bool FailThisOne() {
  if (allocationsBeforeFailure < 0)
    return false;
  ++allocationsCounted;
  // Armed with 2, calls see 2, 1, 0: the third fails and leaves -1, which ends counting at 3,
  // above the index.
  return allocationsBeforeFailure-- == 0;
}

}  // namespace

namespace vavodor::test {

void ArmAllocationFailure(int64_t index) {
  allocationsCounted = 0;
  allocationsBeforeFailure = index;
}

int64_t DisarmAllocationFailure() {
  allocationsBeforeFailure = -1;
  return allocationsCounted;
}

}  // namespace vavodor::test

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure, so zero asks for one byte.
  void* p = FailThisOne() ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return FailThisOne() ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// Runs when a constructor throws inside a nothrow new.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
