#include "level/gol_file.h"

namespace level {

GoalFile ReadGoalFile(std::string_view text) {
  GoalFile file;
  TextReader in(text, kGoalSyntax, file.faults);
  if (!ReadMagic(in, "GOL", "1.0")) return file;
  for (; !in.AtEnd(); in.Advance()) {
    if (!SameKeyword(in.Word(0), "GOAL")) {
      in.Fault(kCheckParse, "expected GOAL: and a goal, found " + Quoted(in.Word(0)));
      continue;
    }
    Goal& goal = file.goals.emplace_back();
    goal.line = in.Line();
    if (auto n = in.Integer(1, "GOAL:")) goal.number = *n;
    if (in.Words().size() < 3) {
      in.Fault(kCheckParse, "expected the goal's kind (TRIG: and others) after GOAL: " +
                                std::string(in.Word(1)) + ", found nothing");
      continue;
    }
    goal.kind = KeywordUpper(in.Word(2));
    if (goal.kind != kGoalTrigger) {
      goal.value = in.Rest(3);
      continue;
    }
    if (auto n = in.Integer(3, "TRIG:")) goal.trigger = *n;
    if (in.Words().size() > 4)
      in.Fault(kCheckParse, "expected nothing after TRIG: " + std::string(in.Word(3)) + ", found " +
                                Quoted(in.Rest(4)));
  }
  return file;
}

std::string WriteGoalFile(const GoalFile& file) {
  std::string out;
  AppendLine(out, "GOL 1.0");
  for (const Goal& g : file.goals) {
    std::string line = "  GOAL: " + std::to_string(g.number) + "  " +
                       RequireWord(g.kind, kGoalSyntax, "a goal kind") + ":";
    if (g.kind == kGoalTrigger)
      line += " " + std::to_string(g.trigger);
    else if (!g.value.empty())
      line += " " + RequireValue(g.value, kGoalSyntax, g.kind);
    AppendLine(out, line);
  }
  return out;
}

}  // namespace level
