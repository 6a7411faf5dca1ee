// quilp: shows the frames of a WAX file on the 320x200 256-colour screen.
#include "host/core/program_main.h"
#include "viewer/quilp_main.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "quilp", viewer::kQuilpUsage, viewer::RunQuilp);
}
