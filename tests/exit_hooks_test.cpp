/*
 * Checks the list of exit hooks: newest first, no duplicates, room for sixteen, empty after a run.
 * Each hook appends its number to one shared string, so the string shows the order.
 */
#include "host/core/exit_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/core/program_main.h"

namespace {

std::string ran;

// Each N gives a function of its own, so sixteen values count as sixteen hooks and Hook<3> given
// twice as one.
template <int N>
void Hook() {
  ran += std::to_string(N) + " ";
}

template <int... N>
void AddHooks(std::integer_sequence<int, N...>) {
  (host::AddExitHook(Hook<N>, false), ...);
}

TEST(ExitHooks, RunNewestFirstOnceEachAndOneTooManyIsRefusedLoudly) {
  ran.clear();
  host::SetProgramName("waxdump");
  AddHooks(std::make_integer_sequence<int, 16>());
  host::AddExitHook(Hook<3>, false);  // already there: not added again
  try {
    host::AddExitHook(Hook<16>, false);
    ADD_FAILURE() << "a 17th hook was taken without a word";
  } catch (const host::Stop& stop) {
    EXPECT_EQ(stop.text, "waxdump: more than 16 exit hooks");
    EXPECT_EQ(stop.status, 1);
  }
  host::RunExitHooks();
  EXPECT_EQ(ran, "15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 0 ");
  ran.clear();
  host::RunExitHooks();  // they ran once and are gone
  EXPECT_EQ(ran, "");
  host::AddExitHook(Hook<16>, false);  // room again
  host::RunExitHooks();
  EXPECT_EQ(ran, "16 ");
}

}  // namespace
