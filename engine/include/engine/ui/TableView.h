#pragma once
// A scroll view of cells in one column (vertical) or one row (horizontal). The data source tells how
// many cells there are, their sizes and the cell for an index; only the cells in view are on the
// container, and cells that scroll out go to a queue that `dequeueCell` hands back for reuse.
// Vertical tables fill from the top down: index 0 is at the top.
#include <cstddef>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine::ui {

class TableView;

class TableViewDataSource {
public:
    virtual Size cellSizeForTable(TableView* table) = 0;
    // By default every cell has the table's cell size.
    virtual Size tableCellSizeForIndex(TableView* table, ptrdiff_t) { return cellSizeForTable(table); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t idx) = 0;
    virtual ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;

protected:
    ~TableViewDataSource() = default;
};

class TableView : public ScrollView {
public:
    // The data source is not owned and must outlive its use by the table.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    using ScrollView::init;
    bool init(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    // Drops every cell to the reuse queue and asks the data source again.
    void reloadData();
    // A cell from the reuse queue, or null.
    TableViewCell* dequeueCell();
    // The cell shown for the index, or null when it is not in view.
    TableViewCell* cellAtIndex(ptrdiff_t idx) const;
    const std::vector<RefPtr<TableViewCell>>& getCellsUsed() const { return _used; }
    size_t getFreeCellCount() const { return _free.size(); }

protected:
    void onScrolled() override;

private:
    Vec2 offsetOfIndex(ptrdiff_t idx) const;
    void computeOffsets();
    void refreshCells();

    TableViewDataSource* _dataSource = nullptr;
    // Start of each cell along the scrolled axis, from the first cell; one more entry than cells.
    std::vector<float> _starts;
    std::vector<RefPtr<TableViewCell>> _used;
    std::vector<RefPtr<TableViewCell>> _free;
    bool _refreshing = false;
};

}  // namespace engine::ui
