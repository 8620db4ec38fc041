#include "core/sales/damagemessage.h"
#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"
#include "core/sales/salestotals.h"
#include "fuzzsupport.h"

#include <cmath>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Checks what the reader hands over against the input itself: accounts in
// file order inside the data, their bytes as they stand there, never more
// items than the header announced.
class CheckingVisitor : public SalesVisitor
{
public:
    explicit CheckingVisitor(const QByteArray &input)
        : m_input(input)
    {
    }

    void account(const AccountHeader &header, QByteArrayView bytes, qint64 offset) override
    {
        FUZZ_CHECK(offset > m_lastOffset && offset + AccountHeader::Size <= m_input.size());
        FUZZ_CHECK(bytes == QByteArrayView(m_input).sliced(offset, AccountHeader::Size));
        FUZZ_CHECK(header.lineCount > 0);
        m_lastOffset = offset;
        m_announced = header.itemCount();
        m_items = 0;
        m_at = offset + AccountHeader::Size;
    }
    void item(const ItemRecord &item, QByteArrayView bytes) override
    {
        FUZZ_CHECK(++m_items <= m_announced);
        FUZZ_CHECK(m_at + ItemRecord::Size <= m_input.size());
        FUZZ_CHECK(bytes == QByteArrayView(m_input).sliced(m_at, ItemRecord::Size));
        m_at += ItemRecord::Size;
        m_allFinite = m_allFinite && std::isfinite(item.price);
    }
    void accountEnd(QByteArrayView whole) override
    {
        const qint64 size = AccountHeader::Size + qint64(m_items) * ItemRecord::Size;
        FUZZ_CHECK(whole == QByteArrayView(m_input).sliced(m_lastOffset, size));
    }

    bool allFinite() const { return m_allFinite; }

private:
    const QByteArray &m_input;
    qint64 m_lastOffset = -1;
    int m_announced = 0;
    int m_items = 0;
    qint64 m_at = 0;
    bool m_allFinite = true;
};

} // namespace

// Journals and closings through the streaming reader and in memory, with the progress,
// the damage check and the totals the sales programs build from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);

    CheckingVisitor checking(input);
    int lastPercent = -1;
    SalesReadOptions options;
    options.progress = [&](int percent) {
        FUZZ_CHECK(percent >= lastPercent && percent <= 100);
        lastPercent = percent;
        return true;
    };
    FuzzDevice device(input);
    const SalesReadOutcome outcome = readSales(*device, checking, options);
    FUZZ_CHECK(outcome.problemAt >= -1 && outcome.problemAt < qint64(size));
    if (outcome.isDamaged()) {
        FUZZ_CHECK(outcome.damagedAt == outcome.problemAt + AccountHeader::Size);
        FUZZ_CHECK(outcome.damagedAt <= qint64(size));
        const QByteArrayView bad = QByteArrayView(input).sliced(outcome.problemAt, AccountHeader::Size);
        bool controlByte = false;
        for (const char c : bad.first(TableName::Size))
            controlByte = controlByte || quint8(c) < 0x20;
        FUZZ_CHECK(controlByte || AccountHeader::fromBytes(bad).lineCount == 0);
        FUZZ_CHECK(!damagedDataMessage(u"x.out"_s, outcome).isEmpty());
    } else {
        FUZZ_CHECK(outcome.status == SalesReadOutcome::Status::Read && outcome.damagedAt == -1);
    }
    checkDump(input, DataFileKind::Accounts, outcome.problemAt);

    // Files read whole are walked in memory: the same accounts and outcome.
    lastPercent = -1;
    CheckingVisitor inMemory(input);
    const SalesReadOutcome fromMemory = readSales(QByteArrayView(input), inMemory, options);
    FUZZ_CHECK(fromMemory.status == outcome.status && fromMemory.problemAt == outcome.problemAt
               && fromMemory.damagedAt == outcome.damagedAt && fromMemory.reason == outcome.reason
               && fromMemory.accountsVisited == outcome.accountsVisited);

    // The strict name check can only stop the file sooner.
    options.strictTableNames = true;
    options.progress = {};
    CheckingVisitor strictChecking(input);
    FuzzDevice strictDevice(input);
    const SalesReadOutcome strict = readSales(*strictDevice, strictChecking, options);
    FUZZ_CHECK(strict.accountsVisited <= outcome.accountsVisited);

    // Totals: finite wherever every price read was finite.
    const MenuGroups groups;
    SalesTotals totals(groups);
    FuzzDevice totalsDevice(input);
    readSales(*totalsDevice, totals);
    for (const TableTotal &t : totals.tableTotals()) {
        FUZZ_CHECK(t.money.value() > 0); // only shares above zero are added
        FUZZ_CHECK(!checking.allFinite() || std::isfinite(t.money.value()));
    }
    for (const CodeTotal &t : totals.codeTotals())
        FUZZ_CHECK(totals.findCode(t.key) == &t);
    return 0;
}
