/*
 * Each rule keeps its new value's text and whether it maps to missing. Value and range rules read
 * their old-value texts once into floats and match a float cell against them. Their text() puts
 * the old part before the base's " -> new".
 */
#include "transform/rule.h"

Rule::Rule(bool to_missing, const QString& new_value) : missing_new(to_missing), new_text(new_value) {}

QString Rule::text() const { return " -> " + (missing_new ? QString("missing") : new_text); }

Value::Value(const QString& old, bool to_missing, const QString& new_value)
    : Rule(to_missing, new_value), old_value(old.toFloat()), old_text(old) {}

bool Value::matches(float x) const { return x == old_value; }

QString Value::text() const { return old_text + Rule::text(); }

// Matches the code 99 that recode_cell writes for a rule to missing.
bool Missing::matches(float x) const { return x == 99.0f; }

QString Missing::text() const { return "missing" + Rule::text(); }

LowHigh::LowHigh(const QString& low_t, const QString& high_t, bool to_missing,
                 const QString& new_value)
    : Rule(to_missing, new_value), high_text(high_t), high(high_t.toFloat()), low_text(low_t),
      low(low_t.toFloat()) {}

// Both ends count, so a low above high matches nothing.
bool LowHigh::matches(float x) const { return low <= x && x <= high; }

QString LowHigh::text() const { return low_text + " through " + high_text + Rule::text(); }

LowestHigh::LowestHigh(const QString& high_t, bool to_missing, const QString& new_value)
    : Rule(to_missing, new_value), high_text(high_t), high(high_t.toFloat()) {}

bool LowestHigh::matches(float x) const { return x <= high; }

QString LowestHigh::text() const { return "lowest through " + high_text + Rule::text(); }

LowHighest::LowHighest(const QString& low_t, bool to_missing, const QString& new_value)
    : Rule(to_missing, new_value), low_text(low_t), low(low_t.toFloat()) {}

bool LowHighest::matches(float x) const { return x >= low; }

QString LowHighest::text() const { return low_text + " through highest" + Rule::text(); }

// Matches every number; recode_cell also lets it match a missing cell.
bool Otherwise::matches(float) const { return true; }

QString Otherwise::text() const { return "otherwise" + Rule::text(); }
