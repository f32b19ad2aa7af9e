/*
 * Maps a broker's or Quicken's action text to a transaction type, with the signs of shares and
 * amount settling some words. classifyAction trims and upper-cases the text. It then tries exact
 * Quicken codes, then exact short broker codes, then drops ignored bookkeeping texts, and finally
 * runs the ordered word rules of byWords, where the first matching rule decides. The other three
 * predicates normalise the text the same way and test their own word lists.
 */
#include "import/action_classifier.h"

#include "model/text_utils.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace pv {
namespace {

using T = TransactionType;
using D = DistributionKind;
using Words = std::initializer_list<std::string_view>;

// A tolerance, so values that differ from zero only by rounding residue count as zero.
bool isZero(double x) { return std::fabs(x) < 1e-9; }

bool containsAny(std::string_view text, Words words) {
  for (std::string_view w : words)
    if (text.find(w) != std::string_view::npos) return true;
  return false;
}

// Only A to Z count as letters, as callers pass upper-cased text; digits, spaces and punctuation
// end a word.
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// FEE or FEES standing as a word of its own: COFFEE, TOFFEE and FEEDER are merchants, not fees.
bool hasFeeWord(std::string_view text) {
  // Each occurrence is tested, with the search resuming one past the last hit. In "COFFEE FEES"
  // the hit at 3 follows an F and is rejected; the hit at 7 takes its S and ends the text, so it
  // is accepted.
  for (size_t at = text.find("FEE"); at != std::string_view::npos; at = text.find("FEE", at + 1)) {
    size_t end = at + 3;
    if (end < text.size() && text[end] == 'S') ++end;
    if ((at == 0 || !isLetter(text[at - 1])) && (end == text.size() || !isLetter(text[end]))) return true;
  }
  return false;
}

bool equalsAny(std::string_view text, Words words) {
  for (std::string_view w : words)
    if (text == w) return true;
  return false;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Every class built here is recognized and not a shares-added split. The cglong default also rides
// along on types that are not distributions.
ActionClass make(T type, D dist = D::cglong) { return {true, type, dist, false}; }
// Recognized only with a nonzero share count, so a split line without shares comes back
// unrecognized.
ActionClass sharesAddedSplit(double shares) { return {!isZero(shares), T::split, D::cglong, true}; }
// The amount's sign sets the direction; a zero amount counts as a deposit.
ActionClass cashByAmount(double amount) { return make(amount < 0 ? T::withdrawal : T::deposit); }
ActionClass notRecognized() { return {}; }

bool quickenCode(std::string_view a, ActionClass& out, double amount) {
  struct Code {
    std::vector<std::string_view> codes;
    T type;
    D dist;
  };
  // Built once. Matching is exact, and the first code that equals the text decides. The X forms
  // map to the same types as their plain forms; isQuickenTransferAction is what tells them apart.
  static const Code kCodes[] = {
      {{"BUY", "BUYX", "BOUGHT", "BOUGHTX"}, T::buy, D::cglong},
      {{"SELL", "SELLX", "SOLD", "SOLDX"}, T::sell, D::cglong},
      {{"SHTSELL", "SHTSELLX"}, T::shortsell, D::cglong},
      {{"CVRSHRT", "CVRSHRTX", "CVTSHRTX"}, T::buytocover, D::cglong},
      {{"DIV", "DIVX"}, T::dividend, D::cglong},
      {{"REINVDIV", "REINVINT", "REINVLG", "REINVMD", "REINVSH"}, T::reinvest, D::cglong},
      {{"CGLONG", "CGLONGX", "CGMID", "CGMIDX"}, T::distribution, D::cglong},
      {{"CGSHORT", "CGSHORTX"}, T::distribution, D::cgshort},
      {{"RTRNCAP", "RTRNCAPX"}, T::distribution, D::roc},
      {{"STKSPLIT"}, T::split, D::cglong},
      {{"INTINC", "INTINCX", "MISCINC", "MISCINCX"}, T::interest, D::cglong},
      {{"MISCEXP", "MISCEXPX", "MARGINT", "MARGINTX"}, T::fee, D::cglong},
      {{"SHRSIN", "ADDED"}, T::sharesin, D::cglong},
      {{"SHRSOUT", "REMOVED"}, T::sharesout, D::cglong},
      {{"XIN", "CONTRIBX"}, T::deposit, D::cglong},
      {{"XOUT", "WITHDRWX"}, T::withdrawal, D::cglong},
  };
  for (const Code& code : kCodes) {
    for (std::string_view c : code.codes) {
      if (a != c) continue;
      out = make(code.type, code.dist);
      return true;
    }
  }
  // CASH has no fixed direction, so the amount's sign decides it.
  if (a == "CASH") {
    out = cashByAmount(amount);
    return true;
  }
  return false;
}

// Sets out and returns true only on an exact match; any other text leaves out untouched.
bool shortCode(std::string_view a, ActionClass& out, double shares, double amount) {
  if (equalsAny(a, {"CDIV", "MDIV"})) out = make(T::dividend);
  else if (equalsAny(a, {"SLIP", "INT"})) out = make(amount < 0 ? T::fee : T::interest);
  else if (equalsAny(a, {"GOLD", "AFEE", "DFEE", "MFEE", "DTAX"})) out = make(T::fee);
  else if (equalsAny(a, {"ACH", "RTP"})) out = cashByAmount(amount);
  else if (a == "MTCH") out = make(T::deposit);
  else if (equalsAny(a, {"SPL", "SPR"})) out = sharesAddedSplit(shares);
  else if (a == "REC") {
    // REC with shares is a share move by their sign. With neither shares nor amount it stays
    // unrecognized.
    if (!isZero(shares)) out = make(shares < 0 ? T::sharesout : T::sharesin);
    else out = isZero(amount) ? notRecognized() : cashByAmount(amount);
  } else {
    return false;
  }
  return true;
}

// s is the signed share count and m the signed amount.
ActionClass byWords(std::string_view a, double s, double m) {
  // Short-sale and cover phrases come before the plain SELL/BUY rules further down, so "SELL
  // SHORT" is not read as a sale.
  if (containsAny(a, {"SELL SHORT", "SOLD SHORT", "SHORT SALE", "SHORT SELL"})) return make(T::shortsell);
  if (containsAny(a, {"TO COVER", "COVER SHORT", "SHORT COVER"}) || a == "COVER") return make(T::buytocover);
  // A reinvestment without shares is the income half, as a capital-gain distribution or a
  // dividend. With shares it is the purchase.
  if (containsAny(a, {"REINVEST"})) {
    if (containsAny(a, {"CAP GAIN", "CAPITAL GAIN"}) && isZero(s))
      return make(T::distribution, containsAny(a, {"SHORT", " ST"}) ? D::cgshort : D::cglong);
    if (isZero(s)) return make(T::dividend);
    return make(T::buy);
  }
  // A share distribution with no cash is taken as shares added. This must come before the later
  // DISTRIBUTION rule, which reads a cash-only outflow as a withdrawal.
  if (containsAny(a, {"DISTRIBUTION"}) && !isZero(s) && isZero(m) && s > 0) return sharesAddedSplit(s);
  // LIEU without DIVIDEND: with shares it is a sale, with only cash it is a return of capital, and
  // with neither it is unrecognized.
  if (containsAny(a, {"LIEU"}) && !containsAny(a, {"DIVIDEND"})) {
    if (!isZero(s)) return make(T::sell);
    if (isZero(m)) return notRecognized();
    return make(T::distribution, D::roc);
  }
  if (containsAny(a, {"CONTRIBUTION", "CONTR"}) && s > 0) return make(T::buy);
  if (containsAny(a, {"STOCK PLAN", "PROMOTION", "AWARD", "REWARD"}) && !isZero(s))
    return make(s > 0 ? T::sharesin : T::sharesout);
  if (containsAny(a, {"PROMOTION", "AWARD", "REWARD", "BONUS"}) && !isZero(m)) return cashByAmount(m);
  if (containsAny(a, {"PARTIC CONTR", "CONTR CURRENT", "CONTR PRIOR"}) && !isZero(m)) return cashByAmount(m);
  // Comes before the dividend rule, so "STOCK DIVIDEND" is read as a split and not as cash income.
  if (containsAny(a, {"SPLIT", "STOCK DIV"})) return sharesAddedSplit(s);
  if (containsAny(a, {"RETURN OF CAPITAL"})) return make(T::distribution, D::roc);
  if (containsAny(a, {"CAP GAIN", "CAPITAL GAIN", "CAP GAINS", "CAPITAL GAINS"}))
    return make(T::distribution, containsAny(a, {"SHORT", "(ST)", " ST "}) ? D::cgshort : D::cglong);
  if (containsAny(a, {"SHORT-TERM", "SHORT TERM"})) return make(T::distribution, D::cgshort);
  if (containsAny(a, {"LONG-TERM", "LONG TERM"})) return make(T::distribution, D::cglong);
  if (containsAny(a, {"DISTRIBUTION"}) && isZero(s) && m < 0) return make(T::withdrawal);
  // "DIV " with its space, and the exact and suffix tests, keep words such as DIVERSIFIED from
  // matching.
  if (containsAny(a, {"DIVIDEND", "DIV ", "QUAL DIV"}) || a == "DIV" || endsWith(a, " DIV")) return make(T::dividend);
  // The padded " INT " and the suffix test keep words such as INTERNATIONAL out. Margin interest
  // with a negative amount is a charge, so it becomes a fee.
  if (containsAny(a, {"INTEREST", " INT "}) || endsWith(a, " INT"))
    return make(containsAny(a, {"MARGIN"}) && m < 0 ? T::fee : T::interest);
  // Runs after the income rules, so a text naming both a dividend and a tax is classified as a
  // dividend.
  if (containsAny(a, {"FOREIGN TAX", "TAX WITHHELD", "WITHHOLDING", "COMMISSION"}) || hasFeeWord(a)) return make(T::fee);
  if (containsAny(a, {"BOUGHT", "BUY", "PURCHASE"})) return make(T::buy);
  if (containsAny(a, {"SOLD", "SELL", "REDEMPTION", "REDEEM"})) return make(T::sell);
  // TRANSFER and JOURNAL mean a share move only when shares are given. Without shares they fall
  // through to the cash rule below.
  const bool shareMove =
      containsAny(a, {"TRANSFER OF SECURITY", "SHARES IN", "SHARES OUT", "RECEIVED FROM YOU", "DELIVERED",
                      "SECURITY TRANSFER", "CONVERSION", "SPIN", "MERGER"}) ||
      (containsAny(a, {"TRANSFER", "JOURNAL"}) && !isZero(s));
  // A named share move without a share count cannot be given a direction, so it stays
  // unrecognized.
  if (shareMove) return isZero(s) ? notRecognized() : make(s > 0 ? T::sharesin : T::sharesout);
  if (containsAny(a, {"DEPOSIT", "CONTRIBUTION", "TRANSFER", "FUNDS RECEIVED", "MONEYLINK", "ELECTRONIC FUNDS",
                      "WIRE", "JOURNAL", "CHECK RECEIVED", "WITHDRAWAL", "DISBURSEMENT", "PAYMENT", "DEBIT",
                      "CHECK PAID", "BILL PAY"}) &&
      !isZero(m)) {
    // Outflow words force a withdrawal whatever the amount's sign; the other cash words go by the
    // sign.
    if (containsAny(a, {"WITHDRAWAL", "DISBURSEMENT", "DEBIT", "CHECK PAID", "BILL PAY"})) return make(T::withdrawal);
    return cashByAmount(m);
  }
  return notRecognized();
}

}  // namespace

ActionClass classifyAction(std::string_view action, double shares, double amount) {
  const std::string a = upperAscii(trimView(action));
  if (a.empty()) return notRecognized();
  ActionClass result;
  // Exact codes win; only texts that are no code reach the ignore test and the word rules.
  if (quickenCode(a, result, amount) || shortCode(a, result, shares, amount)) return result;
  if (isIgnoredAction(a)) return notRecognized();
  return byWords(a, shares, amount);
}

bool isQuickenTransferAction(std::string_view action) {
  const std::string a = upperAscii(trimView(action));
  // Only the X forms of trading, income and expense codes are listed. XIN, XOUT, CONTRIBX and
  // WITHDRWX, which classify as deposits and withdrawals themselves, are not.
  return equalsAny(a, {"BUYX", "BOUGHTX", "SELLX", "SOLDX", "DIVX", "CGLONGX", "CGMIDX", "CGSHORTX", "RTRNCAPX",
                       "INTINCX", "MISCINCX", "MISCEXPX", "MARGINTX", "SHTSELLX", "CVRSHRTX", "CVTSHRTX"});
}

bool isIgnoredAction(std::string_view action) {
  const std::string a = upperAscii(trimView(action));
  return containsAny(a, {"SWEEP", "MARK TO MARKET", "SHORT VS MARGIN"}) || a == "FUTSWP";
}

bool isOptionAction(std::string_view action) {
  const std::string a = upperAscii(trimView(action));
  return equalsAny(a, {"BTO", "STO", "BTC", "STC", "OEXP", "OASGN", "OEXCS", "OCA", "OCC"}) ||
         containsAny(a, {"TO OPEN", "TO CLOSE", "OPTION", "EXPIRED", "ASSIGNED", "ASSIGNMENT", "EXERCISE"});
}

}  // namespace pv
