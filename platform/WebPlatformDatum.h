#pragma once

#include <string>

namespace Quorvanta::WebPlatform {

// The empty base of every platform record.
class Datum {
 public:
  virtual ~Datum() = default;
};

// A record the platform keys by `id`, with its creation and change times as text
// ("yyyy-MM-dd HH:mm:ss.ffffff").
class WebPlatformDatum : public Datum {
 public:
  std::string id;
  std::string created_at;
  std::string updated_at;
};

}  // namespace Quorvanta::WebPlatform
