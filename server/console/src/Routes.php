<?php

declare(strict_types=1);

namespace Velmora\Console;

use Velmora\Console\Action;
use Velmora\Console\Security\Role;

// Every page of the console: method, path, action and the least role that may use it (null:
// anyone, signed in or not). A path that is not here is not found; nothing else is routed.
final class Routes
{
    /** @return list<array{0: string, 1: string, 2: class-string, 3: ?Role}> */
    public static function table(): array
    {
        return [
            ['GET', '/signin', Action\SignInAction::class, null],
            ['POST', '/signin', Action\SignInAction::class, null],
            ['POST', '/signout', Action\SignOutAction::class, Role::Viewer],
            ['GET', '/', Action\RecordListAction::class, Role::Viewer],
            ['GET', '/record', Action\RecordAction::class, Role::Viewer],
            ['GET', '/record/page', Action\SheetFileAction::class, Role::Viewer],
            ['GET', '/record/pdf', Action\SheetFileAction::class, Role::Viewer],
            ['GET', '/record/picture', Action\PictureAction::class, Role::Viewer],
            ['GET', '/record/history', Action\HistoryAction::class, Role::Viewer],
            ['GET', '/chart', Action\ChartAction::class, Role::Viewer],
            ['GET', '/export/records.csv', Action\ExportAction::class, Role::Supervisor],
            ['GET', '/export/records.xlsx', Action\ExportAction::class, Role::Supervisor],
            ['GET', '/export/values.csv', Action\ExportAction::class, Role::Supervisor],
            ['GET', '/export/values.xlsx', Action\ExportAction::class, Role::Supervisor],
            ['GET', '/export/history.csv', Action\ExportAction::class, Role::Supervisor],
            ['GET', '/admin/users', Action\UsersAction::class, Role::Administrator],
            ['POST', '/admin/users', Action\UsersAction::class, Role::Administrator],
            ['GET', '/admin/terminals', Action\TerminalsAction::class, Role::Administrator],
            ['POST', '/admin/terminals', Action\TerminalsAction::class, Role::Administrator],
        ];
    }
}
