// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regularfile.h"

#include <QByteArray>

#include <cerrno>

namespace mech {

// A log file whose writes fail while failing is set, as on a full disk; it keeps in memory
// what it was given.
class FlakySink : public FileSink
{
public:
    bool failing = false;
    QByteArray* content;
    explicit FlakySink(QByteArray* into) : content(into) {}
    bool create(const QString&) override
    {
        m_open = true;
        content->clear();
        return true;
    }
    bool openForAppend(const QString&) override
    {
        m_open = true;
        return true;
    }
    bool append(const QByteArray& bytes) override
    {
        if (failing)
            return false;
        content->append(bytes);
        return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return fileErrorReason(ENOSPC); }

private:
    bool m_open = false;
};

} // namespace mech
