// levpng: draws a DF level file as a map picture in a PNG file.
#include "host/core/program_main.h"
#include "levelconv/levpng_run.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "levpng", levelconv::kLevpngUsage, [](int argc, char** argv) {
    return levelconv::RunLevpng(levelconv::ReadLevpngArguments({argv + 1, argv + argc}));
  });
}
