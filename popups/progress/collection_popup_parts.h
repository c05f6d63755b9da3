// What the collection popups share: filling their labels and faces, the
// toast of a refusal, and handing back a price paid for something that could
// not be granted after all (an item found owned when its buy came back).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/resource_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "foundation/event_param.h"
#include "engine/ui/label.h"
#include "ui/widgets/widget.h"

namespace qm {

namespace collection {

enum class Currency { Gold, Gem, SkinScroll, BuffCoin };

inline void SetText(const Slot<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}
template <class T>
void Show(const Slot<T>& slot, bool shown) {
  if constexpr (std::is_same_v<T, GameObject>)
    slot.SetActive(shown);
  else if (T* c = slot.get())
    c->gameObject().SetActive(shown);
}
inline void SetFace(const Slot<Image>& image, eButtonSprite sprite) {
  if (Image* i = image.get()) i->SetSprite(ResourceManager::GetSprite(sprite));
}
// Runs `handler` on the clicks of the button in `slot`, when there is one.
inline void Bind(const Slot<Button>& slot, std::function<void()> handler) {
  if (Button* b = slot.get()) b->onClick().AddListener(std::move(handler));
}
// The item an opening message carries, null for parameters of another shape.
template <class Item>
Item* ItemOf(const ParamSet& params) {
  return IsType<Item*>(params) ? Cast<Item*>(params)->item1 : nullptr;
}
inline eButtonSprite Face(bool affordable) { return affordable ? eButtonSprite::Yellow : eButtonSprite::Gray; }

// A payment a popup or cell has out, shared with its answer: while it is
// pending a second tap charges nothing; `paid` is what a buy paid until its
// grant answers. Each opening makes a new one, so a late answer of the last
// opening changes nothing of this one.
struct Payment {
  bool pending = false;
  int paid = 0;
};
using PaymentHandle = std::shared_ptr<Payment>;

// "OnToastMessage" with the localised text of `key`.
void Toast(std::string_view key);
// Puts `paid` of a currency back as it was before the payment (balance and
// spend total), saves, and logs why.
void GiveBack(Currency currency, int paid, std::string_view why);

}  // namespace collection
}  // namespace qm
