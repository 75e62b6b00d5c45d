#pragma once

#include <utility>
#include <vector>

// The rules with which a design switches controls inactive or invisible from parameter values.
// The design creates them and hands them to the editor, which keeps their values up to date and
// applies them on its timer (message thread only) and deletes them when it closes.

// One condition of an enablement rule: holds while the parameter's value is one of the allowed
// values.
struct EnablementCondition
{
    const char* parameterID = nullptr;  // not owned: a constant string
    std::vector<int> allowedValues;     // empty: the condition never holds
    int currentValue = 0;               // last known value, truncated towards zero

    bool holds() const
    {
        for (auto allowed : allowedValues)
            if (allowed == currentValue)
                return true;
        return false;
    }
};

// Its targets are active while every condition holds, inactive otherwise.
struct EnablementRule
{
    EnablementRule (std::vector<EnablementCondition> conditionList, std::vector<int> targets)
        : conditions (std::move (conditionList)), targetParameterIndices (std::move (targets))
    {
    }

    bool allConditionsHold() const
    {
        for (const auto& condition : conditions)
            if (! condition.holds())
                return false;
        return true;
    }

    std::vector<EnablementCondition> conditions;
    std::vector<int> targetParameterIndices;  // parameter ids whose controls the rule switches
    bool dirty = false;                       // a value changed since the rule was last applied
};

// Shows the controls of group k while the parameter's value is k and hides those of every other
// group; a value without a group hides them all.
struct VisibilityRule
{
    VisibilityRule (const char* id, std::vector<std::vector<int>> groupList)
        : parameterID (id), groups (std::move (groupList))
    {
    }

    const char* parameterID = nullptr;  // not owned: a constant string
    std::vector<std::vector<int>> groups;
    bool dirty = false;
    int currentValue = 0;  // last known value, truncated towards zero
};
