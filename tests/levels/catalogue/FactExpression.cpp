/*
 * Turns the text of a fact into a tree of nodes and computes its integer value for one level. The
 * Parser descends from || through the tighter operators to single values and resolves each name to
 * a metric, a function or a numbered slot, so unknown names fail before evaluation starts. The
 * Evaluator walks the tree, reading the current level's facts and keeping bound variables in the
 * slots the parser chose. Both must agree on slot numbers and on the order of a call's arguments.
 * Text faults throw FactExpression::Error, while faults that depend on values throw
 * std::runtime_error during evaluation.
 */
#include "FactExpression.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>

#include "CatalogueRange.h"
#include "LevelFacts.h"
#include "levels/LevelCase.h"
#include "levels/LevelTable.h"

namespace {

using Value = long long;
using Metric = std::function<Value(const LevelFacts&)>;

// The order in which every level lists its colour indices.
constexpr int kFixedOrder[] = {0, 4, 2, 1, 5, 3};

int slotCells(const LevelFacts& f) {
    int n = 0;
    for (int code = 1; code <= 6; ++code) n += f.count(code);
    return n;
}

// Picks the entries of kFixedOrder that the level lists and compares them with the list itself.
// Colours {0, 2, 5} match, but {2, 0, 5} do not. An index given twice, or one outside the fixed
// order, also gives false.
bool inFixedOrder(const LevelFacts& f) {
    std::vector<int> expected;
    for (int index : kFixedOrder) {
        if (std::count(f.colors.begin(), f.colors.end(), index)) expected.push_back(index);
    }
    return f.colors == expected;
}

// Checks the named cells as well as the ice, seed and turn overlays. A level with none of these
// passes.
bool overlaysInside(const LevelFacts& f) {
    for (const auto* list : {&f.ice, &f.seeds, &f.turns}) {
        for (const auto& o : *list) {
            if (o.row < 0 || o.row >= f.rows || o.col < 0 || o.col >= LevelFacts::kColumns) return false;
        }
    }
    for (const auto& [cell, code] : f.cells) {
        if (cell.first < 0 || cell.first >= f.rows || cell.second < 0 || cell.second >= LevelFacts::kColumns) return false;
    }
    return true;
}

const std::map<std::string, Metric>& metrics() {
    // Built on first use and not changed afterwards, so the metric addresses that the parser
    // stores in nodes stay valid. Checks that return bool become 1 or 0.
    static const std::map<std::string, Metric> table = {
        {"level", [](const LevelFacts& f) { return f.level; }},
        {"rows", [](const LevelFacts& f) { return f.rows; }},
        {"shots", [](const LevelFacts& f) { return f.shots; }},
        {"limit", [](const LevelFacts& f) { return f.limitType; }},
        {"time", [](const LevelFacts& f) { return f.timeLimit; }},
        {"goal", [](const LevelFacts& f) { return f.goalType; }},
        {"target", [](const LevelFacts& f) { return f.targetColor; }},
        {"reach", [](const LevelFacts& f) { return f.reach; }},
        {"star1", [](const LevelFacts& f) { return f.star1; }},
        {"star2", [](const LevelFacts& f) { return f.star2; }},
        {"star3", [](const LevelFacts& f) { return f.star3; }},
        {"pop", [](const LevelFacts& f) { return f.pop; }},
        {"fall", [](const LevelFacts& f) { return f.fall; }},
        {"slime", [](const LevelFacts& f) { return f.slime; }},
        {"snow", [](const LevelFacts& f) { return f.snow; }},
        {"twocolor", [](const LevelFacts& f) { return f.twoColor; }},
        {"candy", [](const LevelFacts& f) { return f.candy; }},
        {"gravity", [](const LevelFacts& f) { return f.gravity; }},
        {"flagA", [](const LevelFacts& f) { return f.flagA; }},
        {"flagB", [](const LevelFacts& f) { return f.flagB; }},
        {"aux1", [](const LevelFacts& f) { return f.aux1; }},
        {"aux2", [](const LevelFacts& f) { return f.aux2; }},
        {"lanterns", [](const LevelFacts& f) { return static_cast<Value>(f.lanterns); }},
        {"ncolors", [](const LevelFacts& f) { return static_cast<Value>(f.colors.size()); }},
        // Cells named by setColorAt, and the calls (more when a cell is named twice).
        {"explicit", [](const LevelFacts& f) { return f.explicitCells(); }},
        {"cellcalls", [](const LevelFacts& f) { return f.cellCalls; }},
        {"filled", [](const LevelFacts& f) { return f.filled(); }},
        {"unnamed", [](const LevelFacts& f) { return f.rows * LevelFacts::kColumns - f.explicitCells(); }},
        {"slots", [](const LevelFacts& f) { return slotCells(f); }},
        {"empty", [](const LevelFacts& f) { return f.count(0); }},
        {"dark", [](const LevelFacts& f) { return f.count(7); }},
        {"diamonds", [](const LevelFacts& f) { return f.count(9); }},
        {"nice", [](const LevelFacts& f) { return static_cast<Value>(f.ice.size()); }},
        {"nseeds", [](const LevelFacts& f) { return static_cast<Value>(f.seeds.size()); }},
        {"nturns", [](const LevelFacts& f) { return static_cast<Value>(f.turns.size()); }},
        {"full", [](const LevelFacts& f) { return f.namesEveryCell(); }},
        // A colour slot of the layout whose index the colour list lacks.
        {"outside", [](const LevelFacts& f) { return f.layoutSlotOutsideList(); }},
        {"hangs", [](const LevelFacts& f) { return f.everyBubbleHangs(); }},
        {"loose", [](const LevelFacts& f) { return static_cast<Value>(f.looseBubbles().size()); }},
        {"walls", [](const LevelFacts& f) { return f.wallRows(); }},
        {"inside", [](const LevelFacts& f) { return overlaysInside(f); }},
        {"cellsinorder", [](const LevelFacts& f) { return f.cellsInOrder; }},
        {"iceinorder", [](const LevelFacts& f) { return LevelFacts::rowMajor(f.ice); }},
        {"seedsinorder", [](const LevelFacts& f) { return LevelFacts::rowMajor(f.seeds); }},
        {"turnsinorder", [](const LevelFacts& f) { return LevelFacts::rowMajor(f.turns); }},
        // Countdown turns never rise from one call to the next.
        {"turnsfalling",
         [](const LevelFacts& f) {
             // Starts at the second entry so that there is a previous one. Equal neighbours pass,
             // as do lists of none or one: 9, 9, 7 passes and 7, 9 fails.
             for (size_t i = 1; i < f.turns.size(); ++i) {
                 if (f.turns[i].value > f.turns[i - 1].value) return false;
             }
             return true;
         }},
        {"iceunique",
         [](const LevelFacts& f) {
             std::set<std::pair<int, int>> cells;
             for (const auto& i : f.ice) {
                 if (!cells.insert({i.row, i.col}).second) return false;
             }
             return true;
         }},
        {"fixedorder", [](const LevelFacts& f) { return inFixedOrder(f); }},
        {"ascending", [](const LevelFacts& f) { return std::is_sorted(f.colors.begin(), f.colors.end()); }},
        // Stars 3 and 2 are round(T) and round(0.7 T) for one real T.
        {"onefigure", [](const LevelFacts& f) { return thresholdsFromOneFigure(f); }},
    };
    return table;
}

// The first overlay at the cell wins, and a cell without one reads as 0, so ice(r, c) can serve
// directly as a condition.
int overlayAt(const std::vector<LevelFacts::Overlay>& list, Value row, Value col) {
    for (const auto& o : list) {
        if (o.row == row && o.col == col) return o.value;
    }
    return 0;
}

}  // namespace

// One step of a parsed expression, which owns its operands through args. The kind decides which
// fields the evaluator reads: number, metric or slot for single values, name for operators and
// calls, and slot also for calls that bind names.
struct FactExpression::Node {
    enum Kind { Number, Metric, Variable, Unary, Binary, Call };
    Kind kind = Number;
    Value number = 0;
    std::string name;  // metric, function or operator
    // The leading :: is needed because the enumerator Metric hides the type alias inside this
    // struct. The pointer leads into the static table of metrics(), so the node does not own its
    // target.
    const ::Metric* metric = nullptr;
    size_t slot = 0;  // variable slot, or the first of the slots a function binds
    // A function that binds a named variable stores only lo, hi and the body here, not the name,
    // so its body is args[2].
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = FactExpression::Node;

// The shape of a function's argument list. The two limits are checked only for functions that bind
// nothing; call() reads the others in a fixed sequence.
struct Function {
    size_t minArgs;
    size_t maxArgs;  // 0: any number
    // Names the function binds for its last argument: the first argument's name, or r, c, v.
    enum Binds { None, FirstArgument, Cell } binds;
};

const std::map<std::string, Function>& functions() {
    static const std::map<std::string, Function> table = {
        {"code", {2, 2, Function::None}},       {"ice", {2, 2, Function::None}},
        {"seed", {2, 2, Function::None}},       {"turns", {2, 2, Function::None}},
        {"count", {1, 1, Function::None}},      {"has", {1, 1, Function::None}},
        {"iceof", {1, 1, Function::None}},      {"abs", {1, 1, Function::None}},
        {"min", {2, 2, Function::None}},        {"max", {2, 2, Function::None}},
        {"if", {3, 3, Function::None}},         {"item", {2, 0, Function::None}},
        {"all", {4, 4, Function::FirstArgument}}, {"any", {4, 4, Function::FirstArgument}},
        {"num", {4, 4, Function::FirstArgument}}, {"total", {4, 4, Function::FirstArgument}},
        {"allcells", {1, 1, Function::Cell}},   {"numcells", {1, 1, Function::Cell}},
        {"allice", {1, 1, Function::Cell}},     {"numice", {1, 1, Function::Cell}},
        {"allseeds", {1, 1, Function::Cell}},   {"numseeds", {1, 1, Function::Cell}},
        {"allturns", {1, 1, Function::Cell}},   {"numturns", {1, 1, Function::Cell}},
        {"holds", {2, 2, Function::None}},      {"color", {1, 1, Function::None}},
        {"main", {2, 2, Function::None}},       {"built", {1, 1, Function::None}},
    };
    return table;
}

// Recursive descent over the text, with one method for each level of precedence and m_pos as the
// shared reading position. The first fault throws and ends the parse.
class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    std::unique_ptr<Node> parse() {
        skip();
        if (m_pos == m_text.size()) fail("an expression is missing");
        auto node = orExpr();
        skip();
        // A complete expression may leave text behind: 'rows 5' stops after rows and fails at
        // column 6.
        if (m_pos != m_text.size()) fail("unexpected '" + m_text.substr(m_pos, 1) + "'");
        return node;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw FactExpression::Error(what, m_pos + 1); }

    void skip() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }

    bool take(const std::string& token) {
        skip();
        if (m_text.compare(m_pos, token.size(), token) != 0) return false;
        // "<" is not "<=", "!" is not "!=".
        const size_t next = m_pos + token.size();
        if ((token == "<" || token == ">" || token == "!") && next < m_text.size() && m_text[next] == '=') return false;
        m_pos = next;
        return true;
    }

    void expect(const std::string& token) {
        if (!take(token)) fail("'" + token + "' expected");
    }

    static std::unique_ptr<Node> binary(std::string op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        auto node = std::make_unique<Node>();
        node->kind = Node::Binary;
        node->name = std::move(op);
        node->args.push_back(std::move(a));
        node->args.push_back(std::move(b));
        return node;
    }

    // Operators of one precedence, taken from left to right over operands of the next.
    std::unique_ptr<Node> leftToRight(std::initializer_list<const char*> ops, std::unique_ptr<Node> (Parser::*next)()) {
        // The tree grown so far becomes the left operand of the next operator, so 8 - 3 - 2 is (8
        // - 3) - 2 = 3. The loop ends at the first token outside ops, which is left for the
        // caller.
        auto node = (this->*next)();
        for (;;) {
            const char* found = nullptr;
            for (const char* op : ops) {
                if (take(op)) {
                    found = op;
                    break;
                }
            }
            if (!found) return node;
            node = binary(found, std::move(node), (this->*next)());
        }
    }

    std::unique_ptr<Node> orExpr() { return leftToRight({"||"}, &Parser::andExpr); }
    std::unique_ptr<Node> andExpr() { return leftToRight({"&&"}, &Parser::comparison); }

    std::unique_ptr<Node> comparison() {
        // At most one comparison is taken, so 1 < 2 < 3 is no chain: parse() finds the second <
        // left over and fails at column 7.
        auto node = sum();
        for (const char* op : {"==", "!=", "<=", ">=", "<", ">"}) {
            if (take(op)) return binary(op, std::move(node), sum());
        }
        return node;
    }

    std::unique_ptr<Node> sum() { return leftToRight({"+", "-"}, &Parser::product); }
    std::unique_ptr<Node> product() { return leftToRight({"*", "/", "%"}, &Parser::unary); }

    std::unique_ptr<Node> unary() {
        // Signs bind tighter than the binary operators, so -7 / 2 divides -7, and !a == b compares
        // !a with b. The recursion accepts repeated signs such as !!x.
        for (const char* op : {"-", "!"}) {
            if (take(op)) {
                auto node = std::make_unique<Node>();
                node->kind = Node::Unary;
                node->name = op;
                node->args.push_back(unary());
                return node;
            }
        }
        return primary();
    }

    std::string identifier() {
        skip();
        const size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_')) {
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    std::unique_ptr<Node> primary() {
        skip();
        if (take("(")) {
            auto node = orExpr();
            expect(")");
            return node;
        }
        auto node = std::make_unique<Node>();
        if (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            const size_t start = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
            // Fifteen digits fit in a long long, so stoll() below cannot overflow.
            if (m_pos - start > 15) fail("number too long");
            node->number = std::stoll(m_text.substr(start, m_pos - start));
            return node;
        }
        const size_t at = m_pos;
        const std::string name = identifier();
        if (name.empty()) fail(m_pos < m_text.size() ? "unexpected '" + m_text.substr(m_pos, 1) + "'" : "a value expected");
        // An opening bracket, even after blanks, makes the name a function; otherwise it is a
        // variable or a metric.
        skip();
        if (m_pos < m_text.size() && m_text[m_pos] == '(') return call(name, at);
        // Searched from the innermost binding outwards, so an inner variable hides an outer one of
        // the same name, and a bound name hides a level value such as rows.
        for (size_t i = m_scope.size(); i-- > 0;) {
            if (m_scope[i] == name) {
                node->kind = Node::Variable;
                node->slot = i;
                return node;
            }
        }
        auto metric = metrics().find(name);
        if (metric == metrics().end()) {
            // Moves back to the start of the name, so that the error column points at it and not
            // past it.
            m_pos = at;
            fail("unknown name '" + name + "'");
        }
        node->kind = Node::Metric;
        node->name = name;
        node->metric = &metric->second;
        return node;
    }

    std::unique_ptr<Node> call(const std::string& name, size_t at) {
        auto found = functions().find(name);
        if (found == functions().end()) {
            m_pos = at;
            fail("unknown function '" + name + "'");
        }
        const Function& function = found->second;
        auto node = std::make_unique<Node>();
        node->kind = Node::Call;
        node->name = name;
        // Taken before a name is pushed, so it is the index that the first bound name will get. In
        // all(r, 0, 8, any(c, 0, 10, code(r, c))) r has slot 0 and c slot 1.
        node->slot = m_scope.size();
        expect("(");
        if (function.binds == Function::FirstArgument) {
            const std::string variable = identifier();
            if (variable.empty()) fail("a variable name expected");
            expect(",");
            node->args.push_back(orExpr());  // lo
            expect(",");
            node->args.push_back(orExpr());  // hi
            expect(",");
            // The variable is in scope only for the body, so lo and hi cannot refer to it. It must
            // be popped afterwards, or later names would get the wrong slots.
            m_scope.push_back(variable);
            node->args.push_back(orExpr());
            m_scope.pop_back();
            expect(")");
        } else if (function.binds == Function::Cell) {
            // The order row, column, value must match overCells(), which fills slot, slot + 1 and
            // slot + 2.
            m_scope.insert(m_scope.end(), {"r", "c", "v"});
            node->args.push_back(orExpr());
            m_scope.resize(m_scope.size() - 3);
            expect(")");
        } else {
            if (!take(")")) {
                do {
                    node->args.push_back(orExpr());
                } while (take(","));
                expect(")");
            }
            // A maxArgs of 0 means no upper limit. Only item uses it, and it still needs an index
            // and one entry.
            if (node->args.size() < function.minArgs || (function.maxArgs && node->args.size() > function.maxArgs)) {
                fail(name + " takes " + std::to_string(function.minArgs) +
                     (function.maxArgs == function.minArgs ? "" : " or more") + " arguments");
            }
        }
        return node;
    }

    // Held by reference, so the text must outlive the parser.
    const std::string& m_text;
    size_t m_pos = 0;
    // The names bound at the current reading position, outermost first; a name's index is its slot
    // at evaluation.
    std::vector<std::string> m_scope;
};

bool builtMain(Value level) {
    // The range test comes first, so the narrowing cast and the table lookup only see levels from
    // 1 to kLevelCount.
    return level >= 1 && level <= LevelTable::kLevelCount && LevelCase::getInstance()->Table().MainDesign(static_cast<int>(level));
}

// The main design of a level, read once: the facts of one design state its ties with the other.
const LevelFacts& mainLevel(Value level) {
    // References into a std::map survive later insertions. This matters because a nested main()
    // may add a level while an outer one is still being evaluated.
    static std::map<Value, LevelFacts> read;
    // An unbuilt level ends the evaluation with an error; a table can guard against that with
    // built(n) && main(n, ...).
    if (!builtMain(level)) throw std::runtime_error("main level " + std::to_string(level) + " is not built");
    auto found = read.find(level);
    if (found == read.end()) found = read.emplace(level, LevelFacts::of(static_cast<int>(level))).first;
    return found->second;
}

// Computes a tree's value by recursion. m_level changes only while main() evaluates its body, and
// m_slots holds the current values of the bound names.
class Evaluator {
public:
    explicit Evaluator(const LevelFacts& level) : m_level(&level) {}

    Value eval(const Node& node) {
        switch (node.kind) {
            case Node::Number:
                return node.number;
            case Node::Metric:
                return (*node.metric)(*m_level);
            case Node::Variable:
                return m_slots.at(node.slot);
            case Node::Unary: {
                const Value a = eval(*node.args[0]);
                return node.name == "-" ? -a : !a;
            }
            case Node::Binary:
                return binary(node);
            case Node::Call:
                return call(node);
        }
        return 0;
    }

private:
    Value binary(const Node& node) {
        const std::string& op = node.name;
        // Both operators skip the right side once the left decides, so ncolors > 0 && slots /
        // ncolors > 3 never divides by zero. The result is 0 or 1.
        if (op == "&&") return eval(*node.args[0]) && eval(*node.args[1]);
        if (op == "||") return eval(*node.args[0]) || eval(*node.args[1]);
        const Value a = eval(*node.args[0]);
        const Value b = eval(*node.args[1]);
        if (op == "+") return a + b;
        if (op == "-") return a - b;
        if (op == "*") return a * b;
        if ((op == "/" || op == "%") && b == 0) throw std::runtime_error("division by zero");
        // The fraction is dropped towards zero and % takes the sign of the left operand: -7 / 2 is
        // -3 and -7 % 2 is -1.
        if (op == "/") return a / b;
        if (op == "%") return a % b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        return a >= b;
    }

    void bind(size_t slot, Value value) {
        // Slots are created on demand, and a loop overwrites its own on each pass. A function
        // inside the body has a higher slot, so it leaves the outer variables alone.
        if (m_slots.size() <= slot) m_slots.resize(slot + 1);
        m_slots[slot] = value;
    }

    // How many of the cells of a kind pass the body, with r, c and v bound; `all` stops at the first that fails.
    Value overCells(const Node& node, const std::vector<LevelFacts::Overlay>& cells, bool all) {
        // For ice values 1, 2, 2 and the body v > 1, allice gives 0 at the first cell and numice
        // gives 2. With no cells, the results are 1 and 0.
        Value passed = 0;
        for (const auto& o : cells) {
            bind(node.slot, o.row);
            bind(node.slot + 1, o.col);
            bind(node.slot + 2, o.value);
            if (eval(*node.args[0])) {
                ++passed;
            } else if (all) {
                return 0;
            }
        }
        return all ? 1 : passed;
    }

    Value call(const Node& node) {
        const std::string& f = node.name;
        const auto arg = [&](size_t i) { return eval(*node.args[i]); };
        if (f == "all" || f == "any" || f == "num" || f == "total") {
            // The bounds are computed once, before the slot is bound, and both are included:
            // total(x, 1, 3, x * x) is 1 + 4 + 9 = 14. When lo exceeds hi, all gives 1 and the
            // others give 0.
            const Value lo = arg(0);
            const Value hi = arg(1);
            Value out = f == "all" ? 1 : 0;
            for (Value x = lo; x <= hi; ++x) {
                bind(node.slot, x);
                const Value v = arg(2);
                if (f == "all" && !v) return 0;
                if (f == "any" && v) return 1;
                if (f == "num") out += v ? 1 : 0;
                if (f == "total") out += v;
            }
            return out;
        }
        // The exact names all and num were handled above, so here the prefix sets the mode and the
        // rest names the kind of cell, as in numseeds.
        if (f.compare(0, 3, "all") == 0 || f.compare(0, 3, "num") == 0) {
            const bool all = f.compare(0, 3, "all") == 0;
            const std::string kind = f.substr(3);
            if (kind == "cells") {
                std::vector<LevelFacts::Overlay> cells;
                // Named cells are put into overlay form with the code as the value, so that one
                // loop serves them and the real overlays.
                for (const auto& [cell, code] : m_level->cells) cells.push_back({code, cell.first, cell.second});
                return overCells(node, cells, all);
            }
            return overCells(node, kind == "ice" ? m_level->ice : kind == "seeds" ? m_level->seeds : m_level->turns, all);
        }
        if (f == "main") {
            // The body over the main design of another level, the bound names kept.
            const LevelFacts& other = mainLevel(arg(0));
            const LevelFacts* own = m_level;
            // The level number was worked out before this switch, so in main(level - 1, rows)
            // level belongs to the current level and rows to the other design. Putting the
            // previous pointer back lets main() calls nest.
            m_level = &other;
            const Value out = eval(*node.args[1]);
            m_level = own;
            return out;
        }
        if (f == "built") return builtMain(arg(0));
        if (f == "holds") return m_level->holds(static_cast<int>(arg(0)), static_cast<int>(arg(1)));
        if (f == "color") {
            const Value i = arg(0);
            // The sign is tested before the cast, because a negative index would become a huge
            // size_t.
            return i >= 0 && static_cast<size_t>(i) < m_level->colors.size() ? m_level->colors[static_cast<size_t>(i)] : -1;
        }
        if (f == "code") return m_level->codeAt(static_cast<int>(arg(0)), static_cast<int>(arg(1)));
        if (f == "ice") return overlayAt(m_level->ice, arg(0), arg(1));
        if (f == "seed") return overlayAt(m_level->seeds, arg(0), arg(1));
        if (f == "turns") return overlayAt(m_level->turns, arg(0), arg(1));
        if (f == "count") return m_level->count(static_cast<int>(arg(0)));
        if (f == "has") return std::count(m_level->colors.begin(), m_level->colors.end(), arg(0)) > 0;
        if (f == "iceof") {
            const Value layers = arg(0);
            return std::count_if(m_level->ice.begin(), m_level->ice.end(), [layers](const auto& i) { return i.value == layers; });
        }
        if (f == "abs") return std::llabs(arg(0));
        if (f == "min") return std::min(arg(0), arg(1));
        if (f == "max") return std::max(arg(0), arg(1));
        // Only the chosen branch is evaluated, so if(slots, rows / slots, 0) does not fail when
        // slots is 0.
        if (f == "if") return arg(0) ? arg(1) : arg(2);
        // item(i, a0, a1, ...): a_i.
        const Value i = arg(0);
        // args[0] is the index, so there is one entry fewer than args.size(): item(2, 5, 7) has
        // only entries 0 and 1 and throws.
        if (i < 0 || static_cast<size_t>(i) + 1 >= node.args.size()) {
            throw std::runtime_error("item " + std::to_string(i) + " of " + std::to_string(node.args.size() - 1));
        }
        return arg(static_cast<size_t>(i) + 1);
    }

    const LevelFacts* m_level;
    std::vector<Value> m_slots;
};

}  // namespace

// m_text is declared before m_root, so it is ready when the parser reads it. The parser lasts only
// for this initialisation.
FactExpression::FactExpression(const std::string& text) : m_text(text), m_root(Parser(m_text).parse()) {}
// The destructor and moves are defaulted here and not in the header, because unique_ptr needs the
// complete Node to destroy it.
FactExpression::~FactExpression() = default;
FactExpression::FactExpression(FactExpression&&) noexcept = default;
FactExpression& FactExpression::operator=(FactExpression&&) noexcept = default;

// A new Evaluator for each call means that no bound values carry over from one level to the next.
long long FactExpression::evaluate(const LevelFacts& level) const { return Evaluator(level).eval(*m_root); }

std::vector<std::string> FactExpression::names() {
    std::vector<std::string> out;
    for (const auto& [name, metric] : metrics()) out.push_back(name);
    return out;
}
