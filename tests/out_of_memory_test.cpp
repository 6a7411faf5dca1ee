// An allocation that fails ends a program with a message and status 1, never with an
// uncaught exception.
#include <gtest/gtest.h>

#include <new>

#include "host/core/program_main.h"

#ifndef _WIN32
#include "support/in_child.h"

namespace {

TEST(OutOfMemory, AFailedAllocationEndsTheProgramWithAMessageAndStatus1) {
  const testing_support::RunResult r = testing_support::RunInChild({}, [] {
    char name[] = "memory";
    char* argv[] = {name, nullptr};
    host::ProgramMain(1, argv, "memory", "usage\n", [](int, char**) -> int {
      std::printf("started\n");
      throw std::bad_alloc();
    });
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "started\n");
  EXPECT_EQ(r.err, "memory: not enough memory for this run\n");
}

}  // namespace
#endif
