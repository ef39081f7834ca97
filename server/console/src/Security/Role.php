<?php

declare(strict_types=1);

namespace Velmora\Console\Security;

// The roles in rising order: each may do what the roles below it may.
enum Role: string
{
    case Viewer = 'viewer';
    case Supervisor = 'supervisor';
    case Administrator = 'administrator';

    public function rank(): int
    {
        return match ($this) {
            self::Viewer => 1,
            self::Supervisor => 2,
            self::Administrator => 3,
        };
    }

    public function allows(Role $needed): bool
    {
        return $this->rank() >= $needed->rank();
    }
}
