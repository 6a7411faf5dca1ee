/*
 * Offers no window display: the result is a null pointer.
 */
#include "host/display_base.h"

namespace host {

std::unique_ptr<Video> OpenWindowDisplay() {
  return nullptr;
}

}  // namespace host
