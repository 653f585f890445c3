/*
 * Tests the condition-set helpers on plain 64-bit masks, the big sets built from 32-bit words, the
 * fixed-capacity string routines and the percentage helper, each against values worked out by
 * hand. A big set must be created with an element count before use and destroyed after; destroying
 * it resets its word count to zero. The string routines take a capacity for both source and
 * destination, and these tests show how each limit and the NUL terminator bound the copy.
 */
#include "engine/crbigset.h"
#include "engine/crsetlib.h"
#include "engine/fixedstr.h"
#include "engine/qcaglobs.h"
#include "modal.h"

#include <QApplication>
#include <QtTest>
#include <cstring>

class TestSets : public QObject {
    Q_OBJECT
private slots:
    void condition_sets();
    void big_set_sizes_data();
    void big_set_sizes();
    void big_set_tests();
    void big_set_remove();
    void fixed_string_assign();
    void fixed_string_append();
    void fixed_string_delete_data();
    void fixed_string_delete();
    void percent();
};

void TestSets::condition_sets() {
    // Element 3 is bit 3 (8) and element 0 is bit 0 (1), so the set is 8 + 1 = 9.
    std::uint64_t s = crSetLib_crIncl(0, 3);
    s = crSetLib_crIncl(s, 0);
    QCOMPARE(s, std::uint64_t{9});
    QCOMPARE(crSetLib_crIn(s, 3), std::uint64_t{1});
    QCOMPARE(crSetLib_crIn(s, 2), std::uint64_t{0});
    // Removing element 3 from {0, 3} leaves only bit 0, the mask 1.
    QCOMPARE(crSetLib_crExcl(s, 3), std::uint64_t{1});
    // Insertion shifts modulo 64.
    QCOMPARE(crSetLib_crIncl(0, 65), std::uint64_t{2});

    // Elements from 32 on are never members, though the bit is there.
    const std::uint64_t high = crSetLib_crIncl(crSetLib_crIncl(0, 32), 1);
    // The mask holds bits 32 and 1, yet membership of 32 reads 0.
    QCOMPARE(crSetLib_crIn(high, 32), std::uint64_t{0});
    // Even with a limit of 40, only element 1 is counted.
    QCOMPARE(crSetLib_crSize(high, 40), std::uint64_t{1});
    // 0xff has eight bits set, but a limit of 4 counts only elements 0 to 3.
    QCOMPARE(crSetLib_crSize(0xff, 4), std::uint64_t{4});

    // 0x5 is {0, 2}, a subset of {0, 1, 2}, so it implies 0x7 but not the reverse; the empty set
    // implies itself.
    QCOMPARE(crSetLib_crImply(0x5, 0x7), std::uint64_t{1});
    QCOMPARE(crSetLib_crImply(0x7, 0x5), std::uint64_t{0});
    QCOMPARE(crSetLib_crImply(0, 0), std::uint64_t{1});
    QCOMPARE(crSetLib_crEmpty(0), std::uint64_t{1});
    QCOMPARE(crSetLib_crEmpty(4), std::uint64_t{0});
    // 0x6 and 0x3 share bit 1; 0x4 and 0x3 share no bit.
    QCOMPARE(crSetLib_crIsInter(0x6, 0x3), std::uint64_t{1});
    QCOMPARE(crSetLib_crIsInter(0x4, 0x3), std::uint64_t{0});
    // Removing {0, 2} from {0, 1, 2} leaves bit 1, the value 2.
    QCOMPARE(crSetLib_crDiff(0x7, 0x5), std::uint64_t{2});
    QCOMPARE(crSetLib_crAsCard(crSetLib_crAsSet(37)), std::uint64_t{37});
    QCOMPARE(crSetLib_crMaxTerms(0), std::uint64_t{0});
    // For 3 the result is 7, which is 2^3 - 1; for 0 it is 0.
    QCOMPARE(crSetLib_crMaxTerms(3), std::uint64_t{7});
}

// Each word holds 32 elements, so the word count is elements divided by 32, rounded up: 33
// elements need 2 words.
void TestSets::big_set_sizes_data() {
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("words");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("32") << 32 << 1;
    QTest::newRow("33") << 33 << 2;
    QTest::newRow("64") << 64 << 2;
}

void TestSets::big_set_sizes() {
    QFETCH(int, elements);
    QFETCH(int, words);
    crBigSet_BigSet s;
    // Every word of a new set starts at zero.
    crBigSet_bsCreate(&s, elements);
    QCOMPARE(s.count, std::uint64_t(words));
    for (int w = 0; w < words; ++w)
        QCOMPARE(s.words[w], 0u);
    crBigSet_bsDestroy(&s);
    QCOMPARE(s.count, std::uint64_t{0});
}

void TestSets::big_set_tests() {
    crBigSet_BigSet empty_a, empty_b;
    crBigSet_bsCreate(&empty_a, 0);
    crBigSet_bsCreate(&empty_b, 0);
    QCOMPARE(crBigSet_bsEqual(empty_a, empty_b), std::uint64_t{1});
    // Containment is strict, so two empty sets are equal while neither contains the other.
    QCOMPARE(crBigSet_bsContain(empty_a, empty_b), std::uint64_t{0});
    crBigSet_bsDestroy(&empty_a);
    crBigSet_bsDestroy(&empty_b);

    crBigSet_BigSet a, b;
    crBigSet_bsCreate(&a, 40);
    crBigSet_bsCreate(&b, 40);
    crBigSet_bsIncl(&a, 3);
    crBigSet_bsIncl(&a, 35);
    crBigSet_bsIncl(&b, 35);
    QCOMPARE(crBigSet_bsIn(a, 35), std::uint64_t{1});
    QCOMPARE(crBigSet_bsIn(b, 3), std::uint64_t{0});
    // Element 35 falls in word 1 at bit 35 - 32 = 3, the value 8.
    QCOMPARE(a.words[1], 8u);
    QCOMPARE(crBigSet_bsContain(a, b), std::uint64_t{1});
    QCOMPARE(crBigSet_bsContain(b, a), std::uint64_t{0});
    QCOMPARE(crBigSet_bsContain(a, a), std::uint64_t{0}); // strict
    QCOMPARE(crBigSet_bsEqual(a, b), std::uint64_t{0});
    crBigSet_bsIncl(&b, 3);
    QCOMPARE(crBigSet_bsEqual(a, b), std::uint64_t{1});
    crBigSet_bsExcl(&b, 3);
    QCOMPARE(crBigSet_bsIn(b, 3), std::uint64_t{0});
    crBigSet_bsDestroy(&a);
    crBigSet_bsDestroy(&b);
}

void TestSets::big_set_remove() {
    crBigSet_BigSet a, b;
    crBigSet_bsCreate(&a, 70);
    crBigSet_bsCreate(&b, 70);
    crBigSet_bsIncl(&b, 1);
    crBigSet_bsIncl(&b, 40);
    crBigSet_bsIncl(&b, 69);
    crBigSet_bsIncl(&a, 40);
    std::uint64_t count = 99;
    // Count starts at 99 so the call is seen to overwrite it; b holds 1 in word 0, 40 in word 1
    // and 69 in word 2, and a removes 40.
    crBigSet_bsRemove(a, &b, &count);
    QCOMPARE(count, std::uint64_t{2}); // words 0 and 2 still hold elements
    QCOMPARE(crBigSet_bsIn(b, 40), std::uint64_t{0});
    QCOMPARE(crBigSet_bsIn(b, 69), std::uint64_t{1});
    crBigSet_bsIncl(&a, 1);
    crBigSet_bsIncl(&a, 69);
    // a now holds every element of b, so b empties and the count of words still holding elements
    // drops to 0.
    crBigSet_bsRemove(a, &b, &count);
    QCOMPARE(count, std::uint64_t{0});
    crBigSet_bsDestroy(&a);
    crBigSet_bsDestroy(&b);
}

void TestSets::fixed_string_assign() {
    char dst[5];
    std::memset(dst, 'x', sizeof dst);
    // The copy stops at the literal's NUL, well inside the source capacity 81, and the destination
    // has room for a NUL.
    Strings_Assign("abc", 81, dst, 5);
    QCOMPARE(QByteArray(dst), QByteArray("abc"));
    // The length counts characters up to the NUL or, failing one, up to the capacity.
    QCOMPARE(X2C_LENGTH(dst, 5), std::uint64_t{3});

    // A copy that fills the destination gets no NUL.
    std::memset(dst, 'x', sizeof dst);
    Strings_Assign("abcdefg", 81, dst, 5);
    QCOMPARE(QByteArray(dst, 5), QByteArray("abcde"));
    QCOMPARE(X2C_LENGTH(dst, 5), std::uint64_t{5});

    // The source capacity limits the copy too.
    char src[3] = {'p', 'q', 'r'};
    std::memset(dst, 'x', sizeof dst);
    // src has no NUL; a source capacity of 2 copies "pq" and leaves room for the terminator.
    Strings_Assign(src, 2, dst, 5);
    QCOMPARE(QByteArray(dst), QByteArray("pq"));
}

void TestSets::fixed_string_append() {
    // s holds "ab" in a capacity of 6, so four more characters fit before the array is full.
    char s[6] = "ab";
    Strings_Append("1", 2, s, 6); // a one-character literal
    const char c = '-';
    Strings_Append(&c, 1, s, 6); // a character held in a variable
    QCOMPARE(QByteArray(s), QByteArray("ab1-"));
    const char nul = '\0';
    Strings_Append(&nul, 1, s, 6); // appends nothing
    QCOMPARE(QByteArray(s), QByteArray("ab1-"));
    Strings_Append("xyz", 81, s, 6); // cut at the capacity, no NUL behind
    QCOMPARE(QByteArray(s, 6), QByteArray("ab1-xy"));
    Strings_Append("z", 2, s, 6); // a full array takes nothing more
    QCOMPARE(QByteArray(s, 6), QByteArray("ab1-xy"));
}

void TestSets::fixed_string_delete_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");
    // Each row deletes n characters from pos; a count running past the end stops at the end, and a
    // position at the length leaves the text as it was.
    QTest::newRow("leading") << QByteArray(",1,0") << 0 << 1 << QByteArray("1,0");
    QTest::newRow("middle") << QByteArray("abcdef") << 2 << 2 << QByteArray("abef");
    QTest::newRow("past the end") << QByteArray("abcdef") << 4 << 10 << QByteArray("abcd");
    QTest::newRow("to the end") << QByteArray("abcdef") << 4 << 2 << QByteArray("abcd");
    QTest::newRow("nothing") << QByteArray("abc") << 1 << 0 << QByteArray("abc");
    QTest::newRow("outside") << QByteArray("abc") << 3 << 1 << QByteArray("abc");
}

void TestSets::fixed_string_delete() {
    QFETCH(QByteArray, text);
    QFETCH(int, pos);
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    Strings_String s;
    // The whole Strings_String capacity serves as both limits.
    Strings_Assign(text.constData(), STRINGS_CAP, s, STRINGS_CAP);
    Strings_Delete(s, STRINGS_CAP, pos, n);
    QCOMPARE(QByteArray(s), expected);
}

void TestSets::percent() {
    // A zero denominator gives -100 rather than a division.
    QCOMPARE(QCAGlobs_Percent(3, 0), -100.0);
    // One of three is 100 / 3, about 33.3 percent.
    QCOMPARE(QCAGlobs_Percent(1, 3), 100.0 / 3.0);
    QCOMPARE(QCAGlobs_Percent(2, 2), 100.0);
}

LUMBO_TEST_MAIN(TestSets)
#include "tst_sets.moc"
