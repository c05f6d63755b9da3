// The shop tab drawn headless, at the top of its list and at the daily
// offers, checked by pixels where the live layout puts the title band, the
// price buttons of a gold, a gem and a free slot, and the free slot's dot.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "shop_fixture.h"

namespace qm::lobbytest {
namespace {

class ShopScreenTest : public ShopFixture {
 protected:
  // The pixel at the middle of a live object, or at a share of its width.
  Rgba8 PixelOf(const Framebuffer& frame, Component* c, float fx = 0.5f, float fy = 0.5f) {
    auto corners = dynamic_cast<RectTransform&>(c->transform()).GetWorldCorners();
    const float x = corners[0].x + (corners[2].x - corners[0].x) * fx;
    const float y = corners[0].y + (corners[2].y - corners[0].y) * fy;
    return frame.GetPixel(int(x), frame.height() - 1 - int(y));
  }
  // The first daily element with that price type.
  UIShopElementDaily* SlotPricedIn(UIShopDailyFrame& frame, ePriceType type) {
    auto& slots = Game().ShopMenuDailyData().shopDataList;
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i]->TableShopData() && slots[i]->TableShopData()->price_type == type)
        return frame.ElementAt<UIShopElementDaily>(i);
    return nullptr;
  }
};

TEST_F(ShopScreenTest, TheTopShowsTheTitleBandAndTheDailyOffersShowTheirPriceButtons) {
  OpenShop([this] {
    NothingOnOffer();
    GlobalData::Data().IsShowTutorial = false;  // no tutorial dims the screen
  });
  Run(0.5);
  const Framebuffer& top = Frame();
  SaveShot(top, "shop_top");
  auto* title = dynamic_cast<UIShopMenuFrame*>(List().GetCellViewAtDataIndex(0));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(uitest::Near(PixelOf(top, title, 0.05f), {0xF2, 0xA9, 0x3B, 255}, 40)) << "the title band";

  UIShopDailyFrame* daily = Section<UIShopDailyFrame>(eShopType::Daily);
  ASSERT_NE(daily, nullptr);
  const Framebuffer& shot = Frame();
  SaveShot(shot, "shop_daily");
  struct Case {
    ePriceType type;
    Rgba8 face;
  };
  const Case cases[] = {{ePriceType::Gold, {0xF5, 0xC5, 0x42, 255}}, {ePriceType::Free, {0x4C, 0xAF, 0x6A, 255}}};
  for (const Case& c : cases) {
    UIShopElementDaily* slot = SlotPricedIn(*daily, c.type);
    ASSERT_NE(slot, nullptr) << int(c.type);
    EXPECT_TRUE(uitest::Near(PixelOf(shot, slot->ImageButton.get(), 0.1f), c.face, 40)) << int(c.type);
  }
  UIShopElementDaily* free = SlotPricedIn(*daily, ePriceType::Free);
  ASSERT_TRUE(free->NoticeIcon && free->NoticeIcon->GoNotice.Get());
  EXPECT_TRUE(free->NoticeIcon->GoNotice->gameObject().activeInHierarchy()) << "the free slot's dot";
  const Rgba8 dot = PixelOf(shot, free->NoticeIcon->GoNotice.Get());
  EXPECT_GT(dot.r, 150) << "the dot's red";
  EXPECT_LT(dot.g, 120);

  // The second row of slots, where the gem prices are.
  List().SetScrollPosition(List().GetCellOffset(shop->Model->IndexOf(eShopType::Daily)) + 700);
  engine.Step();
  daily = dynamic_cast<UIShopDailyFrame*>(List().GetCellViewAtDataIndex(shop->Model->IndexOf(eShopType::Daily)));
  ASSERT_NE(daily, nullptr);
  const Framebuffer& lower = Frame();
  SaveShot(lower, "shop_daily_gems");
  UIShopElementDaily* gem = SlotPricedIn(*daily, ePriceType::Gem);
  ASSERT_NE(gem, nullptr);
  EXPECT_TRUE(uitest::Near(PixelOf(lower, gem->ImageButton.get(), 0.1f), {0x3C, 0x8D, 0xDE, 255}, 40)) << "a gem price";
}

}  // namespace
}  // namespace qm::lobbytest

namespace qm::lobbytest {
namespace {

TEST_F(ShopScreenTest, EveryListedSectionHasItsCellWhenScrolledTo) {
  OpenShop([this] {
    GlobalData::Data().IsShowTutorial = false;
    if (BuildingSkinData* workshop = Game().BuildingSkinData()) workshop->isExist = true;
    User().bestArena = 10;
  });
  for (size_t i = 1; i < shop->Model->CellDataList.size(); ++i) {
    const eShopType type = shop->Model->ShopTypeAt(int(i));
    List().JumpToDataIndex(int(i), UILobbyShopView::kScrollTop);
    const Framebuffer& shot = Frame();
    SaveShot(shot, "shop_section_" + std::to_string(int(type)));
    auto* frame = dynamic_cast<UIBaseShopFrame*>(List().GetCellViewAtDataIndex(int(i)));
    ASSERT_NE(frame, nullptr) << "section " << int(type);
    EXPECT_TRUE(frame->gameObject().activeInHierarchy()) << "section " << int(type);
  }
}

}  // namespace
}  // namespace qm::lobbytest
