// dfpng: sprites and textures as PNG pictures, and new WAX, FME and BM files from them.
#include "host/core/program_main.h"
#include "pictures/dfpng_program.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "dfpng", pictures::kDfpngUsage, [](int n, char** args) {
    return pictures::RunDfpng(pictures::ParseDfpngArguments({args + 1, args + n}));
  });
}
