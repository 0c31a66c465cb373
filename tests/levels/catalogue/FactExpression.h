#pragma once
// An integer expression over one level's facts, as the facts tables of the catalogue write them:
//   numbers, the level's values by name (rows, star3, ...), + - * / %, comparisons, && || !, and
//   functions: code(r, c), ice(r, c), seed(r, c), turns(r, c), count(code), has(index),
//   iceof(layers), abs(x), min(a, b), max(a, b), if(cond, a, b), item(i, a0, a1, ...);
//   all/any/num/total(var, lo, hi, expr) over var = lo..hi; and over the cells of a kind, with
//   r, c and v (row, column, value) bound: allcells/numcells, allice/numice, allseeds/numseeds,
//   allturns/numturns; color(i) (the colour list's entry i, -1 past its end), holds(r, c) (a bubble
//   there reaches row 0), built(n) (main level n has a class) and main(n, expr): expr over the main
//   design of level n with the bound names kept, which states a second design's ties.
// FactExpression::names() lists the level's values. Truth is any value other than 0.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct LevelFacts;

class FactExpression {
public:
    // A fault of the text, with the column (from 1) where it lies.
    class Error : public std::runtime_error {
    public:
        Error(const std::string& what, size_t column) : std::runtime_error(what), column(column) {}
        size_t column;
    };

    explicit FactExpression(const std::string& text);
    ~FactExpression();
    FactExpression(FactExpression&&) noexcept;
    FactExpression& operator=(FactExpression&&) noexcept;

    long long evaluate(const LevelFacts& level) const;
    const std::string& text() const { return m_text; }

    // The level values an expression may name.
    static std::vector<std::string> names();

    struct Node;

private:
    std::string m_text;
    std::unique_ptr<Node> m_root;
};
