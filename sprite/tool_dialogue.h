// The keyboard and text screen as the console tools see them: questions, one-word
// answers, key waits and messages. The programs use the console; tests drive a tool's
// routine in-process with a scripted dialogue of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {

// Told when the input ends while the dialogue waits for an answer; the run then fails.
inline constexpr char kEndOfInputMessage[] = "end of input while waiting for an answer";

class Dialogue {
 public:
  virtual ~Dialogue() = default;
  virtual void ClearScreen() = 0;
  virtual void Print(std::string_view text) = 0;
  // One word: leading white space skipped, ends at the next white space. Nothing at the
  // end of input.
  virtual std::optional<std::string> ReadWord() = 0;
  virtual void WaitKey() = 0;
  // True when a person answers: a refused answer is then asked for again instead of
  // ending the run.
  virtual bool Interactive() = 0;
  // A message for the user beside the dialogue (standard error on the console).
  virtual void Tell(std::string_view message) = 0;
};

// The dialogue on the text screen and keyboard of host/console.h; messages go to
// standard error as "<program>: <message>".
class ConsoleDialogue : public Dialogue {
 public:
  void ClearScreen() override;
  void Print(std::string_view text) override;
  std::optional<std::string> ReadWord() override;
  void WaitKey() override;
  bool Interactive() override;
  void Tell(std::string_view message) override;
};

// Messages about a frame that gets no screen of its own. They are told after the next
// screen is cleared (or at the end of the run), so that on a terminal they stand beside
// the next question instead of being cleared away.
class HeldMessages {
 public:
  void Hold(std::string message) { held_.push_back(std::move(message)); }
  // Clears the screen, then tells the held messages.
  void NewScreen(Dialogue& dialogue);
  void TellAll(Dialogue& dialogue);

 private:
  std::vector<std::string> held_;
};

}  // namespace sprite
