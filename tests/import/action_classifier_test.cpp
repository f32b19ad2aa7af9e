/*
 * Checks classifyAction, which maps an action text, a share count and an amount to an ActionClass:
 * whether it was recognized, plus the transaction type, the distribution kind and the
 * splitAsShares flag. One table of cases runs in order through the function. Only the recognized
 * flag is compared for rows the classifier should reject. A second test checks the two predicates
 * isQuickenTransferAction and isOptionAction on a few texts.
 */
#include "import/action_classifier.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using T = TransactionType;
using D = DistributionKind;

// One expected outcome. The first three fields are the inputs to classifyAction and the rest are
// what it should return. For rows with recognized false, the type, dist and splitAsShares values
// are placeholders that the loop never compares.
struct ActionCase {
  const char* action;
  // The share count's sign can choose the type. For example, "REC" with 2 shares gives sharesin,
  // with -2 gives sharesout, and "Cash In Lieu" with 0.5 shares is a sell rather than a return of
  // capital.
  double shares;
  // The amount's sign can choose the type too: "CASH" at -5 is a withdrawal and at 5 a deposit. A
  // wording such as "DEBIT CARD" stays a withdrawal even at +20.
  double amount;
  bool recognized;
  T type;
  D dist;
  // Expected true only where shares given on the row are to be read as added split shares, as with
  // "SPL" 5, "DISTRIBUTION" 10 and "STOCK DIVIDEND" 4.
  bool splitAsShares;
};

// The table shows that leading and trailing blanks and letter case don't matter (" buyx " is a
// buy). The same code can land differently by its numbers: "REC" with no shares and no amount is
// rejected, while "REC" with amount 10 is a deposit. "FEE" matches only as its own word or "FEES",
// so "COFFEE SHOP" and "FEEDER SUPPLY" are rejected, and an empty action is rejected too.
TEST(ClassifyAction, FollowsTheRulesInOrder) {
  // Cases are grouped by source. Quicken and generic codes come first, then short app-broker
  // codes, then ignored sweep and mark-to-market rows, then full wordings, then the FEE
  // word-boundary rows.
  const ActionCase cases[] = {
      // Quicken and generic codes
      {" buyx ", 0, 0, true, T::buy, D::cglong, false},
      {"SoldX", 0, 0, true, T::sell, D::cglong, false},
      {"ShtSell", 0, 0, true, T::shortsell, D::cglong, false},
      {"CvrShrt", 0, 0, true, T::buytocover, D::cglong, false},
      {"ReinvLg", 0, 0, true, T::reinvest, D::cglong, false},
      {"CGMid", 0, 0, true, T::distribution, D::cglong, false},
      {"CGShortX", 0, 0, true, T::distribution, D::cgshort, false},
      {"RtrnCap", 0, 0, true, T::distribution, D::roc, false},
      {"StkSplit", 0, 0, true, T::split, D::cglong, false},
      {"MargInt", 0, 0, true, T::fee, D::cglong, false},
      {"ShrsIn", 0, 0, true, T::sharesin, D::cglong, false},
      {"Removed", 0, 0, true, T::sharesout, D::cglong, false},
      {"XIn", 0, 0, true, T::deposit, D::cglong, false},
      {"WithdrwX", 0, 0, true, T::withdrawal, D::cglong, false},
      {"CASH", 0, -5, true, T::withdrawal, D::cglong, false},
      {"CASH", 0, 5, true, T::deposit, D::cglong, false},
      // short codes of app brokers
      {"CDIV", 0, 1, true, T::dividend, D::cglong, false},
      {"INT", 0, -1, true, T::fee, D::cglong, false},
      {"SLIP", 0, 1, true, T::interest, D::cglong, false},
      {"GOLD", 0, -5, true, T::fee, D::cglong, false},
      {"ACH", 0, 100, true, T::deposit, D::cglong, false},
      {"RTP", 0, -100, true, T::withdrawal, D::cglong, false},
      {"MTCH", 0, 1, true, T::deposit, D::cglong, false},
      {"SPL", 5, 0, true, T::split, D::cglong, true},
      {"SPR", 0, 0, false, T::split, D::cglong, true},
      {"REC", 2, 0, true, T::sharesin, D::cglong, false},
      {"REC", -2, 0, true, T::sharesout, D::cglong, false},
      {"REC", 0, 10, true, T::deposit, D::cglong, false},
      {"REC", 0, 0, false, T::buy, D::cglong, false},
      // ignored
      {"Sweep In", 10, 10, false, T::buy, D::cglong, false},
      {"MARK TO MARKET", 0, 1, false, T::buy, D::cglong, false},
      {"FUTSWP", 0, 1, false, T::buy, D::cglong, false},
      // words
      {"YOU SOLD SHORT", 0, 0, true, T::shortsell, D::cglong, false},
      {"BOUGHT TO COVER", 0, 0, true, T::buytocover, D::cglong, false},
      {"COVER", 0, 0, true, T::buytocover, D::cglong, false},
      {"REINVESTMENT", 3.2, 0, true, T::buy, D::cglong, false},
      {"REINVESTMENT", 0, 5, true, T::dividend, D::cglong, false},
      {"REINVEST SHORT CAP GAIN", 0, 5, true, T::distribution, D::cgshort, false},
      {"REINVEST CAPITAL GAIN", 0, 5, true, T::distribution, D::cglong, false},
      {"DISTRIBUTION", 10, 0, true, T::split, D::cglong, true},
      {"Cash In Lieu", 0, 3, true, T::distribution, D::roc, false},
      {"Cash In Lieu", 0.5, 3, true, T::sell, D::cglong, false},
      {"CASH IN LIEU", 0, 0, false, T::buy, D::cglong, false},
      {"CONTRIBUTION", 2, 100, true, T::buy, D::cglong, false},
      {"STOCK PLAN ACTIVITY", 5, 0, true, T::sharesin, D::cglong, false},
      {"AWARD", -5, 0, true, T::sharesout, D::cglong, false},
      {"BONUS", 0, 5, true, T::deposit, D::cglong, false},
      {"PARTIC CONTR", 0, -5, true, T::withdrawal, D::cglong, false},
      {"FORWARD SPLIT", 0, 0, false, T::split, D::cglong, true},
      {"STOCK DIVIDEND", 4, 0, true, T::split, D::cglong, true},
      {"RETURN OF CAPITAL", 0, 1, true, T::distribution, D::roc, false},
      {"LONG-TERM CAP GAIN", 0, 1, true, T::distribution, D::cglong, false},
      {"SHORT-TERM CAP GAIN", 0, 1, true, T::distribution, D::cgshort, false},
      {"CAP GAIN (ST)", 0, 1, true, T::distribution, D::cgshort, false},
      {"LONG TERM GAIN", 0, 1, true, T::distribution, D::cglong, false},
      {"IRA DISTRIBUTION", 0, -100, true, T::withdrawal, D::cglong, false},
      {"DIVIDEND RECEIVED", 0, 5, true, T::dividend, D::cglong, false},
      {"Qualified Dividend", 0, 5, true, T::dividend, D::cglong, false},
      {"NON-QUAL DIV", 0, 5, true, T::dividend, D::cglong, false},
      {"MARGIN INTEREST", 0, -5, true, T::fee, D::cglong, false},
      {"BANK INTEREST", 0, 5, true, T::interest, D::cglong, false},
      {"CREDIT INT", 0, 5, true, T::interest, D::cglong, false},
      {"FOREIGN TAX PAID", 0, -1, true, T::fee, D::cglong, false},
      {"YOU BOUGHT", 0, 0, true, T::buy, D::cglong, false},
      {"REDEMPTION PAYOUT", 0, 0, true, T::sell, D::cglong, false},
      {"TRANSFER OF ASSETS", 5, 0, true, T::sharesin, D::cglong, false},
      {"JOURNALED SHARES", -5, 0, true, T::sharesout, D::cglong, false},
      {"MERGER", 0, 5, false, T::buy, D::cglong, false},
      {"ELECTRONIC FUNDS TRANSFER RECEIVED", 0, 500, true, T::deposit, D::cglong, false},
      {"Wire Funds", 0, -500, true, T::withdrawal, D::cglong, false},
      {"DEBIT CARD", 0, 20, true, T::withdrawal, D::cglong, false},
      {"TRANSFER", 0, 0, false, T::buy, D::cglong, false},
      {"GROCERY STORE", 0, -4, false, T::buy, D::cglong, false},
      // FEE counts as a word of its own (or FEES), never inside a merchant's name
      {"FEE", 0, -4, true, T::fee, D::cglong, false},
      {"ACCOUNT FEES", 0, -4, true, T::fee, D::cglong, false},
      {"ADR FEE", 0, -4, true, T::fee, D::cglong, false},
      {"TAX/FEE ADJ", 0, -4, true, T::fee, D::cglong, false},
      {"FOREIGN TAX/FEE", 0, -4, true, T::fee, D::cglong, false},
      {"COFFEE SHOP", 0, -4, false, T::buy, D::cglong, false},
      {"TOFFEE & FUDGE", 0, -4, false, T::buy, D::cglong, false},
      {"FEEDER SUPPLY", 0, -4, false, T::buy, D::cglong, false},
      {"COFFEES", 0, -4, false, T::buy, D::cglong, false},
      {"", 1, 1, false, T::buy, D::cglong, false},
  };
  for (const ActionCase& c : cases) {
    // Streaming c.action into each expectation labels a failure with the action text, since the
    // table has no case numbers.
    const ActionClass got = classifyAction(c.action, c.shares, c.amount);
    EXPECT_EQ(got.recognized, c.recognized) << c.action;
    // A rejected row carries no meaningful type, so the remaining fields are compared only when a
    // recognized row is expected.
    if (!c.recognized) continue;
    EXPECT_EQ(got.type, c.type) << c.action;
    EXPECT_EQ(got.dist, c.dist) << c.action;
    EXPECT_EQ(got.splitAsShares, c.splitAsShares) << c.action;
  }
}

// In these cases the Quicken transfer codes are the ones ending in X ("buyx", "CvtShrtX"), while
// plain "Buy" isn't one. Option actions are matched from a short code like "BTO" or from wordings
// with "TO CLOSE" or "Option Expiration", while "YOU BOUGHT" alone is no option action.
TEST(ClassifyAction, QuickenTransferAndOptionActions) {
  EXPECT_TRUE(isQuickenTransferAction(" buyx"));
  EXPECT_TRUE(isQuickenTransferAction("CvtShrtX"));
  EXPECT_FALSE(isQuickenTransferAction("Buy"));
  EXPECT_TRUE(isOptionAction("BTO"));
  EXPECT_TRUE(isOptionAction("YOU SOLD CLOSING TRANSACTION TO CLOSE"));
  EXPECT_TRUE(isOptionAction("Option Expiration"));
  EXPECT_FALSE(isOptionAction("YOU BOUGHT"));
}

}  // namespace
}  // namespace pv
