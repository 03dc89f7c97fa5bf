#pragma once
// The JSON that show and list --json print: null, whole numbers, booleans, UTF-8 strings, arrays and
// objects, written indented by four spaces with each object's keys in sorted order (as the program
// has always printed it, and scripts read it).
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/Model.h"

namespace vesmer::cli {

class Json {
 public:
  Json() = default;  // null
  Json(std::int64_t number) : kind_(Number), number_(number) {}
  Json(int number) : Json(static_cast<std::int64_t>(number)) {}
  Json(std::string text) : kind_(String), text_(std::move(text)) {}
  Json(const char* text) : Json(std::string(text)) {}
  static Json Array() { return Json(ArrayKind); }
  static Json Object() { return Json(ObjectKind); }
  // An array of [x, y] arrays read from points when written, not copied: a model's point lists are
  // most of what show prints, and a value per number would cost many times the model. The points
  // must outlive the value.
  static Json Points(const std::vector<TPoint>& points);

  // An array's next element.
  Json& Append(Json value);
  // An object's member; a key given again replaces the value it had.
  Json& Set(const std::string& key, Json value);

  // The whole document, ending in a line feed.
  std::string Indented() const;
  // The same bytes written to out as they are made, without holding the whole text.
  void Print(std::FILE* out) const;

 private:
  enum Kind { Null, Number, String, ArrayKind, ObjectKind, PointsKind };
  explicit Json(Kind kind) : kind_(kind) {}
  struct Output;
  void Write(Output& out, int depth) const;

  Kind kind_ = Null;
  std::int64_t number_ = 0;
  std::string text_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;  // kept sorted by key
  const std::vector<TPoint>* points_ = nullptr;
};

}  // namespace vesmer::cli
