// The class ids by which containers recognise each other's controllers (CController::IsKindOf
// compares the addresses of these names).
#pragma once

namespace gui::widgets {

inline constexpr char kPageContainerClass[] = "CPageContainer";
inline constexpr char kOrveSetupPageContainerClass[] = "COrveSetupPageContainer";
inline constexpr char kHorizontalListContainerClass[] = "CHorizontalListContainer";
inline constexpr char kVerticalListContainerClass[] = "CVerticalListContainer";
inline constexpr char kTreeNodeContainerClass[] = "CTreeNodeContainer";

}  // namespace gui::widgets
