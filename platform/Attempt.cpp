/*
 * Registers the progress records for reflection, pairing each field's name with its member
 * pointer. A field added to one of these types stays unknown to reflection until it gets an entry
 * here.
 */
#include "platform/Attempt.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(Attempt) {
  const char* module = kSystemModule;
  engine::RegisterStruct<ProgressUpdate>("Quorvanta.WebPlatform.ProgressUpdate", module, registry)
      .Field("activity_item_id", &ProgressUpdate::activity_item_id)
      .Field("locked", &ProgressUpdate::locked)
      .Field("completed", &ProgressUpdate::completed);
  // progress_updates holds ProgressUpdate values, the struct registered just above.
  engine::RegisterClass<Attempt>("Quorvanta.WebPlatform.Attempt", module, registry)
      .Base<WebPlatformDatum>()
      .Field("learning_resource_version_id", &Attempt::learning_resource_version_id)
      .Field("percent_complete", &Attempt::percent_complete)
      .Field("score", &Attempt::score)
      .Field("answers", &Attempt::answers)
      .Field("in_progress", &Attempt::in_progress)
      .Field("ignore", &Attempt::ignore)
      .Field("progress_updates", &Attempt::progress_updates);
  // The Base argument follows the C++ declaration: this record derives from Datum directly,
  // whereas Attempt derives from WebPlatformDatum.
  engine::RegisterClass<InteractionHelperProgress>(
      "Quorvanta.WebPlatform.InteractionHelperProgress", module, registry)
      .Base<Datum>()
      .Field("resource_data_id", &InteractionHelperProgress::resource_data_id)
      .Field("percent_complete", &InteractionHelperProgress::percent_complete);
}

}  // namespace Quorvanta::WebPlatform
