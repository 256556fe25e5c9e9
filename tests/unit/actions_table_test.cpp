// The table of actions: a row per action in the enum's order, and rules that read
// the rows, so that a reordered enum keeps every action as it was.
#include "input/actions.h"
#include "input/bindings.h"
#include "input/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

std::string lowered(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = (char)std::tolower((unsigned char)c);
    return out;
}

// What is wrong with a table of ACTION_COUNT rows: a row out of its place, an id
// twice, a name or words missing or given twice.
std::vector<std::string> tableFaults(const ActionRow* table) {
    std::vector<std::string> faults;
    std::vector<int> seen(ACTION_COUNT, 0);
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const ActionRow& row = table[i];
        const std::string at = "row " + std::to_string(i) + " (" + (row.name ? row.name : "no name") + ")";
        if (row.id < 0 || row.id >= ACTION_COUNT) {
            faults.push_back(at + ": no action's id");
            continue;
        }
        if (row.id != i) faults.push_back(at + ": holds action " + std::to_string(row.id));
        if (++seen[row.id] == 2) faults.push_back(at + ": action " + std::to_string(row.id) + " again");
        if (!row.name || !*row.name || !row.words || !*row.words) faults.push_back(at + ": no name or words");
        for (int j = 0; j < i; ++j) {
            // [Controls] reads names in any case.
            if (lowered(row.name) == lowered(table[j].name)) faults.push_back(at + ": name of row " + std::to_string(j));
            if (lowered(row.words) == lowered(table[j].words))
                faults.push_back(at + ": words of row " + std::to_string(j));
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

struct Input {
    int slot, modifier;
    bool pad;
    bool operator==(const Input& o) const { return slot == o.slot && modifier == o.modifier && pad == o.pad; }
};

std::vector<Input> inputsOf(const Bindings& bindings, int action, bool pad) {
    std::vector<Input> found;
    for (const Binding& b : bindingsOf(bindings, action, pad)) found.push_back({b.slot, b.modifier, b.pad});
    return found;
}

}  // namespace

TEST(ActionsTable, RowsAreInTheEnumsOrderEachOnce) {
    EXPECT_EQ(joined(tableFaults(ACTIONS)), "");

    // The check itself finds a table put out of order or holding a row twice.
    std::vector<ActionRow> swapped(ACTIONS, ACTIONS + ACTION_COUNT);
    std::swap(swapped[ACTION_PAUSE], swapped[ACTION_QUIT]);
    EXPECT_NE(joined(tableFaults(swapped.data())).find("holds action"), std::string::npos);
    std::vector<ActionRow> twice(ACTIONS, ACTIONS + ACTION_COUNT);
    twice[ACTION_MUTE] = twice[ACTION_PAUSE];
    EXPECT_NE(joined(tableFaults(twice.data())).find("again"), std::string::npos);
    EXPECT_NE(joined(tableFaults(twice.data())).find("name of row"), std::string::npos);
}

TEST(ActionsTable, EveryRowsRulesCanBeObeyed) {
    for (const ActionRow& row : ACTIONS) {
        TickCommand cmd;
        // The name entry holds back only what the interface obeys; the World's go on.
        EXPECT_TRUE(row.nameEntry == NAME_ENTRY_PASSES || interfaceFlag(cmd, row.id)) << row.name;
        // An action that must keep a key has one to begin with.
        bool key = false;
        for (const DefaultInput& d : row.defaults) key = key || (d.slot && !d.pad);
        EXPECT_TRUE(key || !row.needsKey) << row.name;
        bool pad = false;
        for (const DefaultInput& d : row.defaults) pad = pad || (d.slot && d.pad);
        EXPECT_TRUE(pad || !row.needsPad) << row.name;
    }
}

// The enum reordered: the rows shuffled and numbered anew. Each action, known by
// its name, keeps its defaults and whom it may share an input with.
TEST(ActionsTable, AReorderedTableGivesEveryActionTheSameRules) {
    const struct {
        const char* what;
        unsigned seed;  // 0: the rows reversed
    } orders[] = {{"reversed", 0}, {"shuffled 1", 1}, {"shuffled 2", 2}, {"shuffled 3", 3}};
    for (const auto& order : orders) {
        std::vector<ActionRow> table(ACTIONS, ACTIONS + ACTION_COUNT);
        if (order.seed == 0)
            std::reverse(table.begin(), table.end());
        else
            std::shuffle(table.begin(), table.end(), std::mt19937(order.seed));
        std::vector<int> was(ACTION_COUNT);
        for (int i = 0; i < ACTION_COUNT; ++i) {
            was[i] = table[i].id;
            table[i].id = (Action)i;
        }
        ASSERT_EQ(joined(tableFaults(table.data())), "") << order.what;

        const Bindings defaults = defaultBindings();
        const Bindings moved = defaultBindings(table.data());
        for (int a = 0; a < ACTION_COUNT; ++a) {
            const std::string at = std::string(order.what) + ": " + table[a].name;
            for (bool pad : {false, true})
                EXPECT_TRUE(inputsOf(moved, a, pad) == inputsOf(defaults, was[a], pad)) << at;
            for (int b = 0; b < ACTION_COUNT; ++b)
                EXPECT_EQ(actionsMayShare(a, b, table.data()), actionsMayShare(was[a], was[b]))
                    << at << " and " << table[b].name;
        }
    }
}
