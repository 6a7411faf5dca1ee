// A dialogue for running a console tool's routine in-process: the answers come from a
// list, and what the tool prints and tells is kept for the test to look at.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "sprite/tool_dialogue.h"

namespace testing_support {

class ScriptedDialogue : public sprite::Dialogue {
 public:
  explicit ScriptedDialogue(std::vector<std::string> answers, bool interactive = false)
      : answers_(answers.begin(), answers.end()), interactive_(interactive) {}

  void ClearScreen() override { ++clears; }
  void Print(std::string_view text) override { out.append(text); }
  std::optional<std::string> ReadWord() override {
    if (answers_.empty()) return std::nullopt;
    std::string word = answers_.front();
    answers_.pop_front();
    return word;
  }
  void WaitKey() override { ++keys; }
  bool Interactive() override { return interactive_; }
  void Tell(std::string_view message) override { told.emplace_back(message); }

  size_t AnswersLeft() const { return answers_.size(); }

  std::string out;                // everything printed, screen clears left out
  std::vector<std::string> told;  // the messages, in order
  int clears = 0;
  int keys = 0;

 private:
  std::deque<std::string> answers_;
  bool interactive_;
};

}  // namespace testing_support
