#include "support/gorvex_in_process.h"

#include "levelconv/gorvex_run.h"
#include "support/in_directory.h"
#include "support/run_program.h"

namespace testing_support {

Conversion ConvertInProcess(const std::vector<std::string>& args) {
  Conversion c;
  levelconv::Gorvex g;
  g.console = levelconv::ConsoleOut(&c.console);
  level::StringSink sink;
  c.status = levelconv::RunGorvex(g, args, &sink);
  c.level = sink.Text();
  c.windowReads = g.lumps.Reads();
  return c;
}

Conversion ConvertMapInProcess(const samples::WadMap& map, bool keep) {
  ScratchDir dir;
  samples::WadWriter w;
  w.AddMap(map);
  WriteBytes(dir / "m.wad", w.Bytes());
  std::vector<std::string> args = {dir / "m.wad", map.name};
  if (keep) args.push_back("/t");
  return ConvertInProcess(args);
}

RunResult RunGorvexIn(const std::string& dir, const std::vector<std::string>& args) {
  InDirectory in(dir);
  RunResult r;
  levelconv::Gorvex g;
  g.console = levelconv::ConsoleOut(&r.out);
  r.status = levelconv::RunGorvex(g, args);
  return r;
}

}  // namespace testing_support
