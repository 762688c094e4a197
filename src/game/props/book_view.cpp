#include "game/props/book_view.h"

using namespace nh;

void BookPageView::Start() {
    show();
}

void BookPageView::Update() {
    if (book && book->currentPage() != shown) show();
}

void BookPageView::show() {
    // Without a book there is nothing to read: the view stays as the scene made it.
    if (!book) return;
    shown = book->currentPage();
    if (page) {
        if (shown < 0)
            page->text = cover;
        else
            page->text = size_t(shown) < spreads.size() ? spreads[size_t(shown)] : std::string();
    }
    // The book turns from the cover to its last spread and back, never further.
    if (previous) previous->setActive(shown >= 0);
    if (next) next->setActive(shown <= 0);
}
