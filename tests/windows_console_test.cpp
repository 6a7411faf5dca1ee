// The text screen on a Windows console that does not grant the processing of escape
// sequences: clears, colours and cursor moves through the console's functions, and text
// beyond ASCII shown as the characters it stands for, read back from the console. Built
// for Windows only, and run on a console (tools/windows/console_check.sh runs it on
// Wine's, where a console that grants the sequences is met by the programs themselves).
#include "host/core/windows_console.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/core/console.h"

namespace {

HANDLE Out() {
  return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

// The characters of a row from a column on, and the attribute of one cell (0-based,
// from the top of the console's window).
std::wstring Row(int row, int column, int length) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(Out(), &info);
  std::wstring text(static_cast<size_t>(length), L'\0');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(
      Out(), text.data(), static_cast<DWORD>(length),
      COORD{static_cast<SHORT>(column), static_cast<SHORT>(info.srWindow.Top + row)}, &read);
  text.resize(read);
  return text;
}
WORD Attribute(int row, int column) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(Out(), &info);
  WORD attribute = 0;
  DWORD read = 0;
  ::ReadConsoleOutputAttribute(
      Out(), &attribute, 1,
      COORD{static_cast<SHORT>(column), static_cast<SHORT>(info.srWindow.Top + row)}, &read);
  return attribute;
}

TEST(WindowsConsole, WithoutEscapeSequencesTheConsoleFunctionsClearColourAndMove) {
  DWORD mode = 0;
  ASSERT_TRUE(::GetConsoleMode(Out(), &mode)) << "standard output is to be a console";
  host::PrepareConsole(host::ConsoleSequences::kDecline);
  ASSERT_TRUE(host::StdoutIsTerminal());
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(Out(), &info);
  const WORD normal = info.wAttributes;

  host::Print("left over from before\nand more");
  host::ClearScreen();
  host::Print("A\xc3\x84");  // A, A with diaeresis
  host::SetTextColour(12);   // bright red: the console's red and intensity
  host::Print("C");
  host::ResetTextColour();
  host::Print("D");
  host::SetCursor(3, 5);
  host::Print("E\n\n");
  std::fflush(stdout);

  EXPECT_EQ(Row(0, 0, 8), L"A\u00c4CD    ");
  EXPECT_EQ(Row(1, 0, 30), std::wstring(30, L' '));
  EXPECT_EQ(Row(2, 0, 6), L"    E ");
  EXPECT_EQ(Attribute(0, 0), normal);
  EXPECT_EQ(Attribute(0, 2), (normal & 0xF0) | FOREGROUND_RED | FOREGROUND_INTENSITY);
  EXPECT_EQ(Attribute(0, 3), normal);
  EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
}

}  // namespace
