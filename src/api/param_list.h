// Preprocessor helpers that turn a list of C parameter types into a
// parameter list with generated names (a1, a2, ...) and the matching
// argument list. Generated for up to 24 parameters.
#pragma once

// Counts the types in a list, pastes that count onto a prefix and lets the macro so named write
// the text, all before the compiler proper sees a function. ZD_PARAMS and ZD_ARGS take the same
// type list, and both number from a1, so a definition's parameters and the call inside it match
// when both get the same list. For int, double the count is 2, which selects ZD_P_2 and ZD_A_2.
// This inner macro does the pasting; operands of ## are not expanded first, so it is reached
// through ZD_CAT.
#define ZD_CAT_(a, b) a##b
// The extra level lets the arguments expand before they are pasted. Pasting directly would join
// ZD_P_ to the word ZD_NARGS instead of to the number it yields.
#define ZD_CAT(a, b) ZD_CAT_(a, b)
// Puts the list in front of a countdown, so that each type pushes the countdown one place to the
// right and the 25th place holds the count. With int, double the 24 lands in place 3 and the 2 in
// place 25. __VA_OPT__ drops the comma for an empty list; otherwise the empty argument would take
// a place and the count would be 1 instead of 0.
#define ZD_NARGS(...) ZD_NARGS_(__VA_ARGS__ __VA_OPT__(,) 24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0)
// Picks the 25th argument and discards the rest. Commas outside parentheses are what separates the
// places, so a template type such as std::pair<int, double> counts as two; give such a type an
// alias first. With 25 types N would be the last type itself, and no helper macro would match the
// pasted name.
#define ZD_NARGS_(_1,_2,_3,_4,_5,_6,_7,_8,_9,_10,_11,_12,_13,_14,_15,_16,_17,_18,_19,_20,_21,_22,_23,_24, N, ...) N

// ZD_PARAMS(int, double) -> int a1, double a2; ZD_ARGS(int, double) -> a1, a2
#define ZD_PARAMS(...) ZD_CAT(ZD_P_, ZD_NARGS(__VA_ARGS__))(__VA_ARGS__)
// The types serve here just to get the count; their text does not appear in the result.
#define ZD_ARGS(...) ZD_CAT(ZD_A_, ZD_NARGS(__VA_ARGS__))(__VA_ARGS__)
// Takes an empty list and leaves nothing, so ZD_CREATE with no types yields name(). The shapes
// that put a handle first add their own comma through __VA_OPT__, which vanishes along with the
// list.
#define ZD_P_0(...)
#define ZD_A_0(...)
// The name is written after the type, so each type must read correctly in that position: const
// double* works, while an array or a bare function pointer type needs an alias. An operation
// without parameters passes an empty list, since void would become void a1.
#define ZD_P_1(T1) T1 a1
#define ZD_A_1(T1) a1
#define ZD_P_2(T1,T2) T1 a1, T2 a2
#define ZD_A_2(T1,T2) a1, a2
#define ZD_P_3(T1,T2,T3) T1 a1, T2 a2, T3 a3
#define ZD_A_3(T1,T2,T3) a1, a2, a3
#define ZD_P_4(T1,T2,T3,T4) T1 a1, T2 a2, T3 a3, T4 a4
#define ZD_A_4(T1,T2,T3,T4) a1, a2, a3, a4
#define ZD_P_5(T1,T2,T3,T4,T5) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5
#define ZD_A_5(T1,T2,T3,T4,T5) a1, a2, a3, a4, a5
#define ZD_P_6(T1,T2,T3,T4,T5,T6) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6
#define ZD_A_6(T1,T2,T3,T4,T5,T6) a1, a2, a3, a4, a5, a6
#define ZD_P_7(T1,T2,T3,T4,T5,T6,T7) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7
#define ZD_A_7(T1,T2,T3,T4,T5,T6,T7) a1, a2, a3, a4, a5, a6, a7
#define ZD_P_8(T1,T2,T3,T4,T5,T6,T7,T8) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8
#define ZD_A_8(T1,T2,T3,T4,T5,T6,T7,T8) a1, a2, a3, a4, a5, a6, a7, a8
#define ZD_P_9(T1,T2,T3,T4,T5,T6,T7,T8,T9) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9
#define ZD_A_9(T1,T2,T3,T4,T5,T6,T7,T8,T9) a1, a2, a3, a4, a5, a6, a7, a8, a9
#define ZD_P_10(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10
#define ZD_A_10(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10
#define ZD_P_11(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11
#define ZD_A_11(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11
#define ZD_P_12(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12
#define ZD_A_12(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12
#define ZD_P_13(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13
#define ZD_A_13(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13
#define ZD_P_14(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14
#define ZD_A_14(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14
#define ZD_P_15(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15
#define ZD_A_15(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15
#define ZD_P_16(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16
#define ZD_A_16(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16
#define ZD_P_17(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17
#define ZD_A_17(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17
#define ZD_P_18(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18
#define ZD_A_18(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18
#define ZD_P_19(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18, T19 a19
#define ZD_A_19(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19
#define ZD_P_20(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18, T19 a19, T20 a20
#define ZD_A_20(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20
#define ZD_P_21(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18, T19 a19, T20 a20, T21 a21
#define ZD_A_21(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21
#define ZD_P_22(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18, T19 a19, T20 a20, T21 a21, T22 a22
#define ZD_A_22(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22
#define ZD_P_23(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22,T23) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18, T19 a19, T20 a20, T21 a21, T22 a22, T23 a23
#define ZD_A_23(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22,T23) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22, a23
// The longest list supported. Going further takes a new ZD_P_ and ZD_A_ pair, the new number at
// the head of the countdown in ZD_NARGS, and one more placeholder before N in ZD_NARGS_. These
// must change together, because a countdown and placeholders that disagree shift the count for
// every list.
#define ZD_P_24(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22,T23,T24) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14, T15 a15, T16 a16, T17 a17, T18 a18, T19 a19, T20 a20, T21 a21, T22 a22, T23 a23, T24 a24
#define ZD_A_24(T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22,T23,T24) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24
