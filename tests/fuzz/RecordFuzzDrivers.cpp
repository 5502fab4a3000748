/*
 * Passes raw bytes to the readers of outside records and, when a record is accepted, runs the code
 * that would use it next. A rejected input ends the driver early, which is a normal result.
 * Results are mostly discarded, since the drivers look for crashes and sanitizer reports and do
 * not compare values. The store driver alone needs a folder and sends its request both without and
 * with a session.
 */
#include "tests/fuzz/RecordFuzzDrivers.h"

#include <string>
#include <string_view>

#include "core/ScenarioParameterDataList.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/ScenarioParameter.h"
#include "electrical/definition/DefinitionFormat.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldJson.h"
#include "house/HouseJsonReader.h"
#include "house/builder/AuthoringHost.h"
#include "platform/local/LocalPlatformStore.h"

namespace recordfuzz {

namespace {
std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
}  // namespace

void FuzzSystemDefinition(const uint8_t* data, size_t size) {
  using Quorvanta::Electrical::DefinitionFormat;
  engine::LogCapture quiet;
  std::string error;
  // The reader gets a view straight into the input buffer, with no copy and no terminating zero.
  const auto definition = DefinitionFormat::ReadSystemDefinition(Text(data, size), &error);
  if (!definition) return;
  // The rewritten text is read again only to exercise the reader on the writer's output; the two
  // definitions are not compared.
  const std::string written = DefinitionFormat::WriteSystemDefinition(*definition);
  (void)DefinitionFormat::ReadSystemDefinition(written, &error);
  (void)DefinitionFormat::Validate(*definition);
}

void FuzzScenarioParameters(const uint8_t* data, size_t size) {
  using Quorvanta::ScenarioParameter;
  engine::LogCapture quiet;
  Quorvanta::ScenarioParameterDataList list;
  if (!Quorvanta::ScenarioParameterDataList::FromDocumentText(std::string(Text(data, size)),
                                                              list)) {
    return;
  }
  // Each value goes through every conversion whatever its type, so the number and vector parsers
  // also meet text that was not meant for them.
  for (const auto& entry : list.scenarioParameters) {
    (void)list.ValueOf(entry.id);
    (void)ScenarioParameter::StringToVector3(entry.value);
    (void)ScenarioParameter::RemoveQuotes(entry.value);
    (void)ScenarioParameter::isBool(entry.value);
    (void)ScenarioParameter::getNumber(entry.value);
  }
}

void FuzzLaunchRecord(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  std::string error;
  const auto details = engine::FieldJson::FromJson<Quorvanta::ActivityController::AppDetails>(
      Text(data, size), {}, &error);
  if (details) (void)engine::FieldJson::ToJson(*details);
}

void FuzzStoreRequest(const std::filesystem::path& store, const uint8_t* data, size_t size) {
  using Quorvanta::WebPlatform::Local::LocalPlatformStore;
  using Quorvanta::WebPlatform::Local::LocalRequest;
  engine::LogCapture quiet;
  const std::string_view input = Text(data, size);
  const std::size_t newline = input.find('\n');
  // Without a newline the count is npos and the line is the whole input. "GET /a?b=1\nxyz" splits
  // into the method GET, the target /a?b=1 and the body xyz.
  const std::string_view line = input.substr(0, newline);
  // The npos case needs its own branch: npos + 1 wraps to 0, which would make the whole input the
  // body.
  const std::string body(newline == std::string_view::npos ? std::string_view()
                                                           : input.substr(newline + 1));
  const std::size_t space = line.find(' ');
  // Only the first space separates method and target; later ones stay in the target.
  if (space == std::string_view::npos) return;
  std::optional<LocalRequest> request =
      LocalRequest::FromTarget(std::string(line.substr(0, space)), line.substr(space + 1));
  if (!request) return;
  LocalPlatformStore platform(store);
  platform.contentRoot("http://127.0.0.1:9");
  LocalRequest login = *LocalRequest::FromTarget("POST", "/auth");
  login.form = {{"username", "learner"}, {"password", "learner-pass"}};
  // The login comes before the input's own request, so that request cannot affect the session it
  // is later sent with.
  const auto session = platform.Handle(login);
  request->body = body;
  // The form fields a login or an upload would carry, from the body.
  request->form = {{"username", body}, {"password", body}, {"provider", body}};
  (void)platform.Handle(*request);
  // Sends the same request a second time, now with the token from the login. When the login fails,
  // only the first sending takes place.
  if (session.status == 200) {
    // With exceptions turned off, bad JSON gives a discarded value, for which is_object() is
    // false.
    const auto token = nlohmann::json::parse(session.body, nullptr, false);
    if (token.is_object() && token.contains("token") && token["token"].is_string())
      request->token = token["token"].get<std::string>();
    (void)platform.Handle(*request);
  }
}

void FuzzHouseJson(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  std::string error;
  // The plain reader filters first, so the host is built only for documents that read. The host
  // may still refuse one, and then nothing is counted or written.
  if (!Quorvanta::House::HouseJsonReader::Read(Text(data, size), &error)) return;
  Quorvanta::House::AuthoringHost host;
  if (!host.Open(Text(data, size), &error)) return;
  (void)host.Counts();
  (void)host.WriteHouseJson(&error);
}

}  // namespace recordfuzz
