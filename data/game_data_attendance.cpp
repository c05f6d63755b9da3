// GameData's attendance cycle: one entry per attendance row, today's entry
// moving on at a daily reset only after it was taken, the list rebuilt after
// its last entry.
#include <algorithm>

#include "data/data.h"

namespace qm {

void GameData::CheckAttendanceData() {
  UserData& user = *userData;
  auto& list = user.attendanceDataList;
  // Past the seventh entry, or past the end of a shorter list, the cycle
  // starts again rather than stop.
  if (user.attendanceIndex > 6 || (!list.empty() && size_t(user.attendanceIndex) >= list.size())) {
    user.attendanceIndex = 0;
    list.clear();
  }
  if (!list.empty()) return;
  for (const TableAttendanceData& row : TableData::GetTableAttendanceDictionary()) {
    const bool present =
        std::any_of(list.begin(), list.end(), [&](const AttendanceData& entry) { return entry.Key == row.Key; });
    if (!present) list.emplace_back(row.Key);
  }
}

AttendanceData* GameData::CurrentAttendanceData() const {
  auto& list = userData->attendanceDataList;
  const int index = userData->attendanceIndex;
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return &list[size_t(index)];
}

bool GameData::IsAttendanceReward(const AttendanceData& entry) const {
  return CurrentAttendanceData() == &entry && !entry.isRewarded;
}

bool GameData::IsAttendanceReward() const {
  const AttendanceData* today = CurrentAttendanceData();
  return today && IsAttendanceReward(*today);
}

bool GameData::IsPrevAttendanceRewarded(const AttendanceData& entry) const {
  const TableAttendanceData* row = entry.TableAttendanceData();
  const int day = row ? row->day : 0;
  for (const AttendanceData& earlier : userData->attendanceDataList) {
    const TableAttendanceData* earlierRow = earlier.TableAttendanceData();
    if (&earlier == &entry || (earlierRow && earlierRow->day >= day)) break;
    if (!earlier.isRewarded) return false;
  }
  return true;
}

void GameData::OnNewDayAttendance() {
  AttendanceData* today = CurrentAttendanceData();
  if (!today) return;
  if (today->isRewarded) userData->attendanceIndex += 1;
  CheckAttendanceData();
}

}  // namespace qm
