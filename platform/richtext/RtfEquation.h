#pragma once

#include <QString>

// The text of an EQ field's formula in a linear form that reads without the field's drawing: a
// fraction \f(a,b) as a/b, a radical \r(3,x) as ∛x, a superscript \s\up(2) as ^2 and a subscript
// \s\do(i) as _i, an integral, sum or product \i\su(i=1,n,x) as ∑_i=1^n x, brackets \b as their
// characters around the content, and lists, arrays, overstrikes, boxes and displacements as their
// content. Parts of more than one term are put in parentheses where the form needs them. equation is
// the instruction after "EQ".
QString RtfEquationText(const QString& equation);
