// levpng: draws a DF level file as a map picture in a PNG file.
#include "host/core/program_main.h"
#include "levpng/levpng_run.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "levpng", levpng::kLevpngUsage, [](int argc, char** argv) {
    return levpng::RunLevpng(levpng::ReadLevpngArguments({argv + 1, argv + argc}));
  });
}
