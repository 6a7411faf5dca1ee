#include "host/core/file_result.h"

namespace host {
namespace {

class RefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "dfkit"; }
  std::string message(int code) const override {
    switch (static_cast<FileRefusal>(code)) {
      case FileRefusal::kReadOnly:
        return "the file is read-only";
      case FileRefusal::kDosDeviceName:
        return "the name is a DOS device name";
    }
    return "refused";
  }
};

}  // namespace

std::error_code RefusalError(FileRefusal refusal) {
  static const RefusalCategory category;
  return {static_cast<int>(refusal), category};
}

std::string ReasonText(std::error_code error) {
  return error ? ": " + error.message() : "";
}

}  // namespace host
