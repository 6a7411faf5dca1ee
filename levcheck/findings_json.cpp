#include "levcheck/findings_json.h"

#include <nlohmann/json.hpp>

namespace levcheck {

std::string FindingsJson(const std::vector<const level::Finding*>& findings) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const level::Finding* f : findings) {
    nlohmann::ordered_json item;
    item["file"] = f->file;
    item["line"] = f->line > 0 ? nlohmann::ordered_json(f->line) : nlohmann::ordered_json(nullptr);
    item["severity"] = f->severity == level::Severity::kError ? "error" : "warning";
    item["check"] = f->check;
    item["message"] = f->text;
    list.push_back(std::move(item));
  }
  // A file name from an archive may hold bytes that are not UTF-8; they are replaced
  // rather than refused.
  return list.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace levcheck
