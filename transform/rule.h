#pragma once

// Recode rules: which old values a rule matches and what they become.

#include <QString>

class Rule {
public:
    Rule(bool to_missing, const QString& new_value);
    virtual ~Rule() = default;
    virtual bool matches(float x) const = 0;
    // "old -> new", the rule as the dialog lists it and the report echoes it.
    virtual QString text() const;

    bool to_missing() const { return missing_new; }
    const QString& new_value() const { return new_text; }

private:
    bool missing_new;
    QString new_text;
};

// One old value exactly.
class Value : public Rule {
public:
    Value(const QString& old_text, bool to_missing, const QString& new_value);
    bool matches(float x) const override;
    QString text() const override;
    const QString& old() const { return old_text; }

private:
    float old_value;
    QString old_text;
};

// The missing-value code 99.
class Missing : public Rule {
public:
    using Rule::Rule;
    bool matches(float x) const override;
    QString text() const override;
};

// low through high, both ends included.
class LowHigh : public Rule {
public:
    LowHigh(const QString& low_text, const QString& high_text, bool to_missing,
            const QString& new_value);
    bool matches(float x) const override;
    QString text() const override;
    const QString& low_end() const { return low_text; }
    const QString& high_end() const { return high_text; }

private:
    QString high_text;
    float high;
    QString low_text;
    float low;
};

// lowest through high.
class LowestHigh : public Rule {
public:
    LowestHigh(const QString& high_text, bool to_missing, const QString& new_value);
    bool matches(float x) const override;
    QString text() const override;
    const QString& high_end() const { return high_text; }

private:
    QString high_text;
    float high;
};

// low through highest.
class LowHighest : public Rule {
public:
    LowHighest(const QString& low_text, bool to_missing, const QString& new_value);
    bool matches(float x) const override;
    QString text() const override;
    const QString& low_end() const { return low_text; }

private:
    QString low_text;
    float low;
};

// Every value.
class Otherwise : public Rule {
public:
    using Rule::Rule;
    bool matches(float x) const override;
    QString text() const override;
};
