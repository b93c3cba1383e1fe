/*
 * Turns the state of a page into window requests and draws them. A description goes through one
 * fixed sequence in DrawDescription, where the dictionary's drawer supplies only its layout kind
 * and what is drawn before or after the request. The index goes out as a single request built from
 * the cursor and the header. The drawers keep no state but the hidden flag, which OnAction
 * switches so that opening an entry and going back swap the two views.
 */
#include "encyclopedia/pages/page_drawers.h"

#include "data/roster/wrap_keyword_windows.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/pages/page_bindings.h"
#include "encyclopedia/pages/page_data.h"

namespace MtA::Ency {

namespace {

// The page layout's request for the block: each layout takes the block's texts in its own slots.
vela::mt::KeywordPageRequest PageRequest(const DescriptionBlock& block, int32_t kind, bool above, bool below,
                                         uint8_t opened) {
    vela::mt::KeywordPageRequest request;
    request.kind = kind;
    request.scrollUp = above ? 1 : 0;
    request.scrollDown = below ? 1 : 0;
    const auto& t = block.texts;
    // Slot numbers belong to the layout, not to the block: the work name is block text 0
    // throughout, but lands in slot 2 for robots and slot 3 for characters.
    switch (kind) {
    case 0:  // robot name, work, height, weight, second name
        request.texts[0] = t[1];
        request.texts[2] = t[0];
        request.texts[3] = t[3];
        request.texts[4] = t[4];
        request.texts[1] = t[2];
        request.byteA = opened;
        break;
    case 1:  // full name, work, nickname, actor
        request.texts[0] = t[1];
        request.texts[3] = t[0];
        request.texts[1] = t[5];
        request.texts[2] = t[6];
        // The opened flag travels in value for this kind, while the other cases put it in byteA.
        request.value = opened;
        break;
    case 2:  // the keyword's name
        request.texts[0] = t[7];
        request.byteA = opened;
        break;
    default:  // works: the window's frame and arrows
        request.byteA = opened;
        break;
    }
    return request;
}

}  // namespace

void DrawerDesc::DrawDescription(const DescriptionBlock& block) {
    BeforeDraw(block);
    CommentDrawer* comment = CommentDrawer::Instance();
    bool above = false, below = false;
    comment->GetScrollMarks(above, below);
    const int32_t kind = LayoutKind();
    vela::mt::DrawKeywordWindowRequest(PageRequest(block, kind, above, below, Director::Instance()->openedWithArgument));
    AfterDraw(block);
    int32_t x = 0, y = 0, step = 0;
    // The anchor is asked for with the kind just requested, so that the comment drawn last lands
    // in the same layout.
    vela::mt::GetKeywordWindowAnchorByKind(x, y, step, kind);
    vela::mt::DrawKeywordWindowByKind(kind);
    comment->Draw(static_cast<float>(x), static_cast<float>(y), static_cast<float>(step));
}

void DrawerDesc::OnAction(int32_t action) {
    if (action == kPageBack) hidden = 1;
    if (action == kPageOpenEntry || action == 7 || action == kPageRuntimeStart) hidden = 0;
}

void DrawerDescRobot::BeforeDraw(const DescriptionBlock& block) {
    RobotPicture* picture = RobotPicture::Instance();
    // A ready block is enough even while the image loads: Draw then still puts up the back wall. A
    // disabled picture reports 3 and draws nothing.
    if (block.ready == 1 || picture->GetState() == 1) picture->DrawIfEnabled();
}

void DrawerDescPilot::AfterDraw(const DescriptionBlock& block) {
    if (Director::Instance()->openedWithArgument == 0) Director::Instance()->DrawCharacterBackWallOnce();
    if (block.ready != 0) {
        PilotPicture* picture = PilotPicture::Instance();
        // StartPortrait leaves the portrait hidden, so the flag has to be set before the draw.
        picture->SetFlag(vela::mt::Person::kVisible, true);
        picture->Draw();
    }
}

void DrawerIndices::DrawIndex(const Data& data) {
    vela::mt::KeywordRequest request;
    request.kind = data.Descriptor().listLayoutId;
    request.title = data.headerWorkName;
    request.marker = data.order == 1 ? 1 : 0;
    request.count = data.Cursor().total;
    request.current = data.Cursor().AbsolutePosition();
    request.itemName = &GetIndexEntryName;
    vela::mt::DrawKeywordWindowEntry(request);
}

void DrawerIndices::OnAction(int32_t action) {
    // A click on an entry arrives here as kPageOpenEntry, because Object::Step converts it once
    // the data has accepted it.
    if (action == kPageOpenEntry) hidden = 1;
    if (action == kPageBack) hidden = 0;
}

}  // namespace MtA::Ency
