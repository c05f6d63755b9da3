/*
 * Builds each tag by looking its pattern up under a fixed key and putting the number or text into
 * it. Nothing is cached, so a label follows a language switch only when its owner asks for the tag
 * again.
 */
#include "ui/short_texts.h"

#include "app/localize_manager.h"
#include "foundation/number_format.h"

namespace qm::ShortTexts {
namespace {

std::string Text(const char* key) { return LocalizeManager::Localize(key); }

}  // namespace

std::string LevelTag(int64_t level) { return Format(Text("Localize_UI_LevelTag"), level); }
std::string LevelTagSpaced(int64_t level) { return Format(Text("Localize_UI_LevelTagSpaced"), level); }
std::string LevelTagSmall(int64_t level) { return Format(Text("Localize_UI_LevelTagSmall"), level); }
std::string LevelTagSmallSpaced(int64_t level) { return Format(Text("Localize_UI_LevelTagSmallSpaced"), level); }
// Level is argument 0 and max argument 1, so 3 and 10 give "LV.3 / 10"; a translation may place
// them in another order by their numbers.
std::string LevelOfMax(int64_t level, int64_t max) { return Format(Text("Localize_UI_LevelOfMax"), level, max); }
std::string LevelMax() { return Text("Localize_UI_LevelMax"); }
std::string Max() { return Text("Localize_UI_MAX"); }
std::string MaxAmount(int64_t amount) { return Format(Text("Localize_UI_MaxAmount"), amount); }
std::string Experience(int64_t amount) { return Format(Text("Localize_UI_ExpAmount"), amount); }
std::string Wave(int64_t wave) { return Format(Text("Localize_UI_WaveNumber"), wave); }
std::string Seconds(int64_t seconds) { return Format(Text("Localize_UI_SecondsShort"), seconds); }
std::string Tip(const std::string& tip) { return Format(Text("Localize_UI_TipLine"), tip); }

}  // namespace qm::ShortTexts
