#include "screens/favourites/SetupTreeMap.h"

#include <gtest/gtest.h>

#include <vector>

#include "features/favourites/FavoriteList.h"
#include "screens/favourites/SetupTreeMapScreen.h"
#include "screens/model/NodeTree.h"
#include "screens/vento/VentoControlScreen.h"
#include "screens/widgets/ItemValues.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace screens {
namespace {

namespace fav = features::favourites;
using forms::SETUP_CONTROL_KIND;
using forms::test::Handle;

constexpr uint8_t kRef = 0x0F;
constexpr uint8_t kNumeric = 0x07;

// The pages of a small form set: the main form linking Main (10004), whose questions are a
// plain one, a submenu into a page that links back (a circle of two pages), a submenu into a
// list form that is never expanded, and a submenu to itself.
class SetupTreeMapTest : public forms::test::FormTablesTest {
 protected:
  SetupTreeMapTest() { fav::Favorites().Reset(); }
  ~SetupTreeMapTest() override {
    ReleaseSetupTreeMap();
    fav::Favorites().Reset();
  }

  // A question opcode whose prompt string is `prompt`.
  const uint8_t* Opcode(uint8_t code, uint16_t prompt) {
    auto& op = opcodes.emplace_back(20, 0);
    op[0] = code;
    op[1] = 20;
    op[2] = static_cast<uint8_t>(prompt);
    op[3] = static_cast<uint8_t>(prompt >> 8);
    return op.data();
  }

  uint32_t Control(SETUP_CONTROL_KIND kind, uint16_t page, uint16_t prompt, uint16_t target) {
    forms::SETUP_CONTROL_RECORD control{};
    control.hiiHandle = Handle(1);
    control.kind = static_cast<uint16_t>(kind);
    control.pageId = page;
    control.targetPageId = target;
    control.keyA = static_cast<uint16_t>(0x1000 + prompt);
    control.keyB = prompt;
    control.ifrOpcode = reinterpret_cast<uintptr_t>(
        Opcode(kind == SETUP_CONTROL_KIND::SUBMENU ? kRef : kNumeric, prompt));
    uint32_t offset = 0;
    EXPECT_EQ(builder.AppendControl(control, {}, offset), EFI_SUCCESS);
    return offset;
  }

  void Page(uint16_t formId, uint16_t parent, std::vector<uint32_t> controls, uint32_t flags = 0) {
    forms::SETUP_PAGE_RECORD page = forms::test::Page(0, formId, Handle(1));
    page.pageId = static_cast<uint16_t>(pages++);
    page.parentPageId = parent;
    page.flags = flags;
    uint32_t id = 0;
    ASSERT_EQ(builder.AppendPage(page, controls, id), EFI_SUCCESS);
    ASSERT_EQ(id, page.pageId);
  }

  void BuildForms() {
    // Page ids: 0 root, 1 main, 2 Main, 3 and 4 the circle, 5 the list form.
    forms::SETUP_PAGE_RECORD root = forms::test::Page(0, 0);
    uint32_t id = 0;
    ASSERT_EQ(builder.AppendPage(root, {}, id), EFI_SUCCESS);
    pages = 1;
    Page(10001, 0, {});
    Page(10004, 1,
         {Control(SETUP_CONTROL_KIND::NUMERIC, 2, 101, forms::kNoTargetPage),
          Control(SETUP_CONTROL_KIND::SUBMENU, 2, 102, 3),
          Control(SETUP_CONTROL_KIND::SUBMENU, 2, 103, 5),
          Control(SETUP_CONTROL_KIND::SUBMENU, 2, 104, 2)});
    Page(20003, 2,
         {Control(SETUP_CONTROL_KIND::NUMERIC, 3, 111, forms::kNoTargetPage),
          Control(SETUP_CONTROL_KIND::SUBMENU, 3, 112, 4)},
         forms::SETUP_PAGE_NESTED);
    Page(20004, 3, {Control(SETUP_CONTROL_KIND::SUBMENU, 4, 121, 3)}, forms::SETUP_PAGE_NESTED);
    Page(10022, 2, {Control(SETUP_CONTROL_KIND::NUMERIC, 5, 131, forms::kNoTargetPage)},
         forms::SETUP_PAGE_NESTED);
    Install();
  }

  // The entries of a node: prompt, key and the entries below it.
  struct Entry {
    uint16_t prompt;
    uint32_t key;
    std::vector<Entry> children;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> EntriesOf(const PageNode* node) {
    std::vector<Entry> entries;
    for (const PageNode* child = node->firstChild; child != nullptr; child = child->nextSibling)
      entries.push_back(
          {static_cast<uint16_t>(child->item->Layout()->value), child->itemKey, EntriesOf(child)});
    return entries;
  }

  std::vector<std::vector<uint8_t>> opcodes;
  uint32_t pages = 0;
};

TEST_F(SetupTreeMapTest, SubmenusNestTheirQuestionsAndACircleOrAListFormEndsInAPlainEntry) {
  BuildForms();
  LoadMyFavorites();
  ASSERT_NE(SetupTreeMapRoot(), nullptr);
  const PageNode* branch = FindTreeBranch(10004);
  ASSERT_NE(branch, nullptr);
  // 102 opens 20003, whose submenu opens 20004, whose way back into 20003 is a plain entry.
  const Entry circle{112, TREE_KEY_SUBMENU_ENTRY, {{121, TREE_KEY_ENTRY, {}}}};
  const std::vector<Entry> expected = {
      {101, TREE_KEY_ENTRY, {}},
      {102, TREE_KEY_SUBMENU_ENTRY, {{111, TREE_KEY_ENTRY, {}}, circle}},
      {103, TREE_KEY_ENTRY, {}},  // a list form
      {104, TREE_KEY_ENTRY, {}},  // Main itself
  };
  const std::vector<Entry> entries = EntriesOf(branch);
  EXPECT_EQ(entries, expected);
}

TEST_F(SetupTreeMapTest, EnterAddsAQuestionOnceAndDeleteAllIsRemembered) {
  BuildForms();
  LoadMyFavorites();
  PageNode* branch = FindTreeBranch(10004);
  ASSERT_NE(branch, nullptr);
  PageItem* question = branch->firstChild->item;
  ASSERT_TRUE(AddFavorite(question));
  ASSERT_EQ(fav::Favorites().Count(), 1u);
  EXPECT_EQ(fav::Favorites().Entries()[0], (fav::FavoriteEntry{0x1000 + 101, 101, 10004}));
  EXPECT_EQ(fav::ReadFavoritesDeletedAll(), fav::kFavoritesKept);
  // Adding it again changes nothing, not even the stored mark.
  firmware.variables().clear();
  EXPECT_FALSE(AddFavorite(question));
  EXPECT_FALSE(fav::ReadFavoritesDeletedAll().has_value());
  OnDeleteAllFavorites();
  EXPECT_EQ(fav::Favorites().Count(), 0u);
  EXPECT_EQ(fav::ReadFavoritesDeletedAll(), fav::kFavoritesDeletedAll);
}

// The fan page's type switch shows its one-byte value; installing the tree map must not take
// over the text of the switch's item kind.
TEST_F(SetupTreeMapTest, InstallingLeavesTheTypeSwitchItsOwnText) {
  RegisterItemText(ITEM_VENTO_TYPE_SWITCH,
                   [](PageItem&) { return gui::widgets::ValueBuffer::FromText(u"1"); });
  InstallSetupTreeMap();
  PageItem item;
  item.kind = ITEM_VENTO_TYPE_SWITCH;
  PageNode node;
  node.item = &item;
  const gui::widgets::ValueBuffer text = GetItemValueText(&node);
  ASSERT_TRUE(text);
  EXPECT_EQ(text.Text(), u"1");
}

}  // namespace
}  // namespace screens
