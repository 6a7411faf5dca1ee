#include "support/gorvex_in_process.h"

#include "levelconv/gorvex_run.h"
#include "support/run_program.h"

namespace testing_support {

Conversion ConvertInProcess(const std::string& commandTail) {
  Conversion c;
  levelconv::Gorvex g;
  g.console = levelconv::ConsoleOut(&c.console);
  levelconv::StringSink sink;
  c.status = levelconv::RunGorvex(g, commandTail, &sink);
  c.level = sink.Text();
  c.windowReads = g.vertexes.reads + g.linedefs.reads + g.sidedefs.reads + g.sectors.reads;
  return c;
}

Conversion ConvertMapInProcess(const samples::WadMap& map, bool keep) {
  ScratchDir dir;
  samples::WadWriter w;
  w.AddMap(map);
  WriteBytes(dir / "m.wad", w.Bytes());
  return ConvertInProcess(std::string(keep ? "/t " : "") + (dir / "m.wad") + " " + map.name);
}

}  // namespace testing_support
