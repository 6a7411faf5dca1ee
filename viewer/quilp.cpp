// quilp: shows the frames of a WAX file on the 320x200 256-colour screen.
#include "viewer/quilp_main.h"

int main(int argc, char** argv) {
  viewer::RunQuilp(argc, argv);
}
