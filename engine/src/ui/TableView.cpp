/*
 * Shows a long list with only the cells in view, reusing those that scroll out. reloadData asks
 * the data source for the cell sizes, turns them into running offsets in _starts and sizes the
 * container; it has to be called before cells appear. From then on each scroll leads to
 * refreshCells, which moves hidden cells from _used to _free and asks the data source for those
 * that came into view. The data source can take old cells back through dequeueCell.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace engine::ui {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createObject<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::init(viewSize)) return false;
    _dataSource = dataSource;
    return true;
}

// _starts gets one entry more than there are cells: heights 40, 60 and 40 give 0, 40, 100, 140.
// Cell i spans _starts[i] to _starts[i + 1], and the last entry is the total length.
void TableView::computeOffsets() {
    _starts.assign(1, 0.f);
    const ptrdiff_t count = _dataSource ? std::max<ptrdiff_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
    const bool vertical = getDirection() != Direction::Horizontal;
    for (ptrdiff_t i = 0; i < count; ++i) {
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        _starts.push_back(_starts.back() + std::max(0.f, vertical ? size.height : size.width));
    }
}

Vec2 TableView::offsetOfIndex(ptrdiff_t idx) const {
    if (getDirection() == Direction::Horizontal) return Vec2(_starts[idx], 0.f);
    const Size size = _dataSource->tableCellSizeForIndex(const_cast<TableView*>(this), idx);
    // Top-down: the first cell's top edge is the container's top.
    return Vec2(0.f, getContainer()->getContentSize().height - _starts[idx] - size.height);
}

void TableView::reloadData() {
    // The shown cells are given up before _starts is rebuilt, because their indexes belong to the
    // old data.
    for (RefPtr<TableViewCell>& cell : _used) {
        cell->reset();
        cell->removeFromParentAndCleanup(true);
        _free.push_back(cell);
    }
    _used.clear();
    computeOffsets();
    const float length = _starts.back();
    const Size view = getViewSize();
    // Sizing and moving the container can each call onScrolled. The flag holds refreshCells back
    // until both are done, so no cells are fetched for a passing offset.
    _refreshing = true;
    if (getDirection() == Direction::Horizontal) {
        setContainerSize(Size(std::max(length, view.width), view.height));
    } else {
        setContainerSize(Size(view.width, std::max(length, view.height)));
        // A reload shows the first cells.
        setContentOffset(minContainerOffset());
    }
    _refreshing = false;
    // Called directly, since an unchanged offset triggers no onScrolled.
    refreshCells();
}

TableViewCell* TableView::dequeueCell() {
    // Null tells the data source to make a new cell.
    if (_free.empty()) return nullptr;
    TableViewCell* cell = _free.front().get();
    // Handed out as a new cell would be: the pool holds it until the table takes it.
    cell->retain();
    cell->autorelease();
    _free.erase(_free.begin());
    return cell;
}

TableViewCell* TableView::cellAtIndex(ptrdiff_t idx) const {
    for (const RefPtr<TableViewCell>& cell : _used) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

void TableView::onScrolled() {
    // The delegate is told first, so it still sees the cells from before this scroll.
    ScrollView::onScrolled();
    if (!_refreshing) refreshCells();
}

void TableView::refreshCells() {
    if (!_dataSource || _starts.size() < 2) return;
    const ptrdiff_t count = static_cast<ptrdiff_t>(_starts.size()) - 1;
    const Vec2 offset = getContentOffset();
    const Size view = getViewSize();
    float from = 0.f, to = 0.f;
    if (getDirection() == Direction::Horizontal) {
        from = -offset.x;
        to = from + view.width;
    } else {
        const float top = getContainer()->getContentSize().height;
        // Distance from the container's top to the view's top, then to its bottom.
        from = top - (view.height - offset.y);
        to = from + view.height;
    }
    auto visible = [&](ptrdiff_t i) { return _starts[i + 1] > from && _starts[i] < to; };

    // Hidden cells are recycled before new ones are requested, so the data source can dequeue them
    // in the same pass. The local RefPtr keeps a cell alive between leaving _used and entering
    // _free.
    for (auto it = _used.begin(); it != _used.end();) {
        if (!visible((*it)->getIdx())) {
            RefPtr<TableViewCell> cell = *it;
            it = _used.erase(it);
            cell->reset();
            cell->removeFromParentAndCleanup(true);
            _free.push_back(cell);
        } else {
            ++it;
        }
    }
    for (ptrdiff_t i = 0; i < count; ++i) {
        // Cells already shown are skipped, so they keep their state and aren't fetched twice.
        if (!visible(i) || cellAtIndex(i)) continue;
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, i);
        if (!cell) continue;
        cell->setIdx(i);
        // offsetOfIndex gives the lower left corner, so the anchor has to be there too.
        cell->setAnchorPoint(Vec2());
        cell->setPosition(offsetOfIndex(i));
        if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
        _used.emplace_back(cell);
    }
}

}  // namespace engine::ui
