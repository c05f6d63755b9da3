// The short tags many labels share (level tags, the max mark, wave and
// second counters), each read from the localisation table so a language
// switch rewrites them with the rest of the screen.
#pragma once

#include <cstdint>
#include <string>

namespace qm::ShortTexts {

std::string LevelTag(int64_t level);             // "LV.3"
std::string LevelTagSpaced(int64_t level);       // "LV. 3"
std::string LevelTagSmall(int64_t level);        // "Lv.3"
std::string LevelTagSmallSpaced(int64_t level);  // "Lv. 3"
std::string LevelOfMax(int64_t level, int64_t max);  // "LV.3 / 10"
std::string LevelMax();                          // "LV. MAX"
std::string Max();                               // "MAX"
std::string MaxAmount(int64_t amount);           // "MAX 500"
std::string Experience(int64_t amount);          // "EXP" over the amount
std::string Wave(int64_t wave);                  // "Wave 3"
std::string Seconds(int64_t seconds);            // "9s"
std::string Tip(const std::string& tip);         // "Tip :  ..."

}  // namespace qm::ShortTexts
